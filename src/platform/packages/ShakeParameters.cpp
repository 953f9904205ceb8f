#include "platform/packages/ShakeParameters.h"

#include "platform/assets/AssetReader.h"

namespace platform {

ShakeParameters ShakeParameters::Read(const AssetReader& reader) {
    const ShakeParameters d;
    ShakeParameters p;
    p.magnitude = reader.FloatOr("magnitude", d.magnitude, {.min = 0, .max = 1e4});
    p.roughness = reader.FloatOr("roughness", d.roughness, {.min = 0, .max = 1});
    p.numBounces = reader.IntOr("numBounces", d.numBounces, {.min = 1, .max = 1000});
    p.duration = reader.FloatOr("duration", d.duration, {.min = 0.001, .max = 600});
    p.positionInfluence = reader.Vector3Or("positionInfluence", d.positionInfluence, {.min = -100, .max = 100});
    p.rotationInfluence = reader.Vector3Or("rotationInfluence", d.rotationInfluence, {.min = -180, .max = 180});
    return p;
}

void ShakeParameters::ReadOptional(const AssetReader& parent, std::string_view key, ShakeParameters& out) {
    const AssetReader shake = parent.OptionalObject(key);
    if (shake.present()) out = Read(shake);
}

}  // namespace platform
