/*
 * Ties each grading setting to a field name in one table, built on the first call and shared by
 * later ones, with saturation, contrast and temperature given the range -100 to 100.
 */
#include "platform/render/ColorGradingSettings.h"

#include "platform/assets/FieldTable.h"

namespace platform {

const FieldTable& ColorGradingSettings::Fields() {
    static const FieldTable table = FieldTable::Of<ColorGradingSettings>("ColorGradingSettings")
        .Bool("enabled", &ColorGradingSettings::enabled)
        .Float("saturation", &ColorGradingSettings::saturation, {.min = -100.0, .max = 100.0})
        .Float("contrast", &ColorGradingSettings::contrast, {.min = -100.0, .max = 100.0})
        .Float("temperature", &ColorGradingSettings::temperature, {.min = -100.0, .max = 100.0})
        .Color("colorFilter", &ColorGradingSettings::colorFilter);
    return table;
}

}  // namespace platform
