/*
 * Describes the shake's fields once, in a table of keys, members, ranges and units, and fills
 * parameter sets from asset objects through it. Both readers end in the same table, so a new field
 * needs a row here to be loaded.
 */
#include "platform/packages/ShakeParameters.h"

#include "platform/assets/AssetReader.h"
#include "platform/assets/FieldTable.h"

namespace platform {

const FieldTable& ShakeParameters::Fields() {
    // Built on the first call and shared by later ones.
    static const FieldTable table = FieldTable::Of<ShakeParameters>("ShakeParameters")
        .Float("magnitude", &ShakeParameters::magnitude, {.min = 0, .max = 1e4})
        .Float("roughness", &ShakeParameters::roughness, {.min = 0, .max = 1, .unit = "0..1"})
        .Int("numBounces", &ShakeParameters::numBounces, {.min = 1, .max = 1000})
        .Float("duration", &ShakeParameters::duration, {.min = 0.001, .max = 600, .unit = "s"})
        .Vector3("positionInfluence", &ShakeParameters::positionInfluence, {.min = -100, .max = 100, .unit = "m"})
        .Vector3("rotationInfluence", &ShakeParameters::rotationInfluence, {.min = -180, .max = 180, .unit = "deg"});
    return table;
}

ShakeParameters ShakeParameters::Read(const AssetReader& reader) {
    ShakeParameters p;
    Fields().Read(reader, p);
    return p;
}

void ShakeParameters::ReadOptional(const AssetReader& parent, std::string_view key, ShakeParameters& out) {
    const AssetReader shake = parent.OptionalObject(key);
    // Read starts from a fresh set, so keys absent from a present object get the struct's
    // defaults, not the values out held before.
    if (shake.present()) out = Read(shake);
}

}  // namespace platform
