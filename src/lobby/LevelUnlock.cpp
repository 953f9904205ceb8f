/*
 * Exposes levelInt to scene data; the two button references have no entry in the table.
 */
#include "lobby/LevelUnlock.h"

const platform::FieldTable& LevelUnlock::Fields() {
    static const platform::FieldTable table =
        platform::FieldTable::Of<LevelUnlock>("LevelUnlock").Int("levelInt", &LevelUnlock::levelInt);
    return table;
}
