/*
 * Lists the vignette's settable fields by name, with 0..1 ranges for intensity and smoothness; the
 * table is built on the first call and then shared. center has no entry.
 */
#include "platform/render/VignetteSettings.h"

#include "platform/assets/FieldTable.h"

namespace platform {

const FieldTable& VignetteSettings::Fields() {
    static const FieldTable table = FieldTable::Of<VignetteSettings>("VignetteSettings")
        .Bool("enabled", &VignetteSettings::enabled)
        .Float("intensity", &VignetteSettings::intensity, {.min = 0.0, .max = 1.0, .unit = "0..1"})
        .Float("smoothness", &VignetteSettings::smoothness, {.min = 0.0, .max = 1.0, .unit = "0..1"})
        .Color("color", &VignetteSettings::color);
    return table;
}

}  // namespace platform
