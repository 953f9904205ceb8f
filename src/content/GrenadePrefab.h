#pragma once

#include <string_view>

#include "foundation/GrenadeType.h"
#include "platform/assets/AssetError.h"
#include "platform/assets/AssetReader.h"
#include "platform/assets/CheckedFields.h"
#include "platform/core/Prefab.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "suspects/MyExplosion.h"

namespace content {

// The flash and smoke grenade templates of assets/prefabs/grenades.json. Each throw clones one:
//
//   FlashGrenade / SmokeGrenade   layer "Ignore Raycast": MyExplosion, Rigidbody (continuous),
//   │                             convex MeshCollider (off until 0.05 s), AudioSource, the model
//   ├─ light    the flash's point light, off until the burst (the smoke has none)
//   └─ effect   hidden until the burst: a see-through cloud without a collider
//
// The grenade's layer keeps it out of looks, shots and sight lines; its body still rests on
// floors and bounces off walls. The burst's buffer is sized when a level is built, for the
// colliders of the level's people, so a burst allocates nothing.
class GrenadePrefab {
public:
    static constexpr std::string_view kAsset = "prefabs/grenades.json";

    struct Kind {
        float mass = 0.4f;
        platform::Vector3 size{0.07f, 0.07f, 0.11f};
        platform::Color color = platform::Color::black();
        float lightIntensity = 8.0f;
        float lightRange = 8.0f;
        platform::Color lightColor = platform::Color::white();
        float effectSize = 1.0f;
        platform::Color effectColor = platform::Color::white();
        platform::CheckedFields<MyExplosion> explosion;
    };

    Kind flash;
    Kind smoke;

    // Refused: an enemyLayer that shares a layer with the obstructionMask (a character's own
    // collider would block the line to it).
    static platform::AssetError Load(std::string_view assetName, GrenadePrefab& out);
    static platform::AssetError Read(const platform::AssetReader& file, GrenadePrefab& out);

    // The template of a kind, its burst buffer sized for bufferSize colliders.
    platform::Prefab Template(GrenadeType type, int bufferSize) const;

    // The templates the current mission throws, made when its level was built.
    static platform::Prefab& Shared(GrenadeType type);
};

}  // namespace content
