/*
 * Binds the four grain values to names and ranges in a field table, which is built on the first
 * call and shared by every later one.
 */
#include "platform/render/GrainSettings.h"

#include "platform/assets/FieldTable.h"

namespace platform {

const FieldTable& GrainSettings::Fields() {
    static const FieldTable table = FieldTable::Of<GrainSettings>("GrainSettings")
        .Bool("enabled", &GrainSettings::enabled)
        .Float("intensity", &GrainSettings::intensity, {.min = 0.0, .max = 1.0, .unit = "0..1"})
        .Float("size", &GrainSettings::size, {.min = 0.3, .max = 3.0})
        .Bool("colored", &GrainSettings::colored);
    return table;
}

}  // namespace platform
