/*
 * Ties the four surface flags to keys of the same names, in a table built on first use.
 */
#include "player/ImpactSelector.h"

const platform::FieldTable& ImpactSelector::Fields() {
    static const platform::FieldTable table = platform::FieldTable::Of<ImpactSelector>("ImpactSelector")
        .Bool("metal", &ImpactSelector::metal)
        .Bool("wood", &ImpactSelector::wood)
        .Bool("concrete", &ImpactSelector::concrete)
        .Bool("flesh", &ImpactSelector::flesh);
    return table;
}
