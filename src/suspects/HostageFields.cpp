#include "platform/assets/FieldTable.h"
#include "suspects/Hostage.h"

// The civilian's editor values in the order its prefab reads them. The clip lists are drawn
// from, so each must hold a clip; a civilian with no health would do nothing at all.
const platform::FieldTable& Hostage::Fields() {
    using H = Hostage;
    static const platform::FieldTable table = platform::FieldTable::Of<Hostage>("Hostage")
        .Enum("hostageState", &H::hostageState, {"idle", "surrender", "arrested", "flashed"})
        .Enum("currentState", &H::currentState, {"idle", "surrender", "arrested", "flashed"})
        .Bool("isAware", &H::isAware)
        .Float("checkRadius", &H::checkRadius, {.min = 0.0, .max = 100.0, .unit = "m"})
        .LayerMask("swatLayer", &H::swatLayer)
        .LayerMask("obstructionMask", &H::obstructionMask)
        .SoundList("hostagePleaseClips", &H::hostagePleaseClips, true)
        .SoundList("hostageSurrenderClips", &H::hostageSurrenderClips, true)
        .Float("health", &H::health, {.min = 0.001, .max = 10000.0});
    return table;
}
