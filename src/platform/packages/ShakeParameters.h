#pragma once

#include <string_view>

#include "platform/math/Vector3.h"

namespace platform {

class AssetReader;
class FieldTable;

// One kind of bounce shake, as the editor stores it (a gunshot, a hit, a door kick, a flash).
// The camera swings out and back numBounces times over duration; each swing is smaller than
// the last and the last one comes to rest exactly where it started.
struct ShakeParameters {
    float magnitude = 1.0f;    // overall strength; 0 shakes nothing
    float roughness = 0.5f;    // 0: every swing goes back along the same line; 1: each heads anywhere
    int numBounces = 4;        // swings over the shake's life
    float duration = 0.4f;     // seconds of game time
    Vector3 positionInfluence{0.05f, 0.05f, 0.0f};   // metres of offset per axis at magnitude 1
    Vector3 rotationInfluence{1.0f, 1.0f, 0.5f};     // degrees of pitch, yaw and roll at magnitude 1

    // Reads a set from an asset object: every key optional, defaulting to the values above
    // ("magnitude", "roughness" 0..1, "numBounces" >= 1, "duration" > 0, "positionInfluence"
    // and "rotationInfluence" as [x, y, z]).
    static ShakeParameters Read(const AssetReader& reader);
    static const FieldTable& Fields();
    // Reads the set under key into out when the object has one; out keeps its values otherwise.
    static void ReadOptional(const AssetReader& parent, std::string_view key, ShakeParameters& out);
};

}  // namespace platform
