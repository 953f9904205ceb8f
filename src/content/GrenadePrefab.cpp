/*
 * Reads the flash and smoke grenade settings and turns them into prefabs that build the grenade's
 * objects. Read checks both kinds, and Template then captures one kind in a build function that
 * adds the body, collider, sound, model and MyExplosion and links them together. The collider, the
 * flash's light and the effect are built switched off, and MyExplosion receives pointers to them.
 * Shared holds one prefab slot per kind for the running mission.
 */
#include "content/GrenadePrefab.h"

#include <memory>
#include <vector>

#include "content/ContentResolver.h"
#include "content/LayerNames.h"
#include "content/Primitives.h"
#include "platform/assets/Assets.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"

namespace content {

namespace {

using platform::AssetReader;
using platform::GameObject;
using platform::Vector3;

// One function serves both the checked fields and the scratch copy in ReadKind, so the two read
// the same keys in the same way.
void ReadExplosion(const AssetReader& o, MyExplosion& e) { MyExplosion::Fields().Read(o, e, &ContentResolver::Instance()); }

GrenadePrefab::Kind ReadKind(const AssetReader& o, bool flash) {
    GrenadePrefab::Kind kind;
    const AssetReader explosion = o.Object("explosion");
    kind.explosion.Check(explosion, &ReadExplosion);
    // The scratch object exists only so that rules between fields can be tested on real values; it
    // is dropped when the function returns.
    MyExplosion scratch;
    ReadExplosion(explosion, scratch);
    // Masks overlap when any bit is common: 0110 and 0100 share 0100 and are refused.
    if (explosion.ok() && (scratch.enemyLayer & scratch.obstructionMask) != 0)
        explosion.Fail("enemyLayer", "shares a layer with obstructionMask: a character would hide itself");
    // The type written in the asset has to agree with the section it stands in, since Template
    // picks the section by type.
    if (explosion.ok() && scratch.grenadeType != (flash ? GrenadeType::flash : GrenadeType::smoke))
        explosion.Fail("grenadeType", flash ? "must be flash" : "must be smoke");
    kind.mass = o.Float("mass", {.min = 0.01, .max = 10.0});
    kind.size = o.Vector3("size", {.min = 0.01, .max = 1.0});
    kind.color = o.ColorOr("color", kind.color);
    // Smoke keeps the default light values, which Template does not use for it.
    if (flash) {
        const AssetReader light = o.Object("light");
        kind.lightIntensity = light.Float("intensity", {.min = 0.0, .max = 1000.0});
        kind.lightRange = light.Float("range", {.min = 0.1, .max = 100.0});
        kind.lightColor = light.ColorOr("color", kind.lightColor);
    }
    const AssetReader effect = o.Object("effect");
    kind.effectSize = effect.Float("size", {.min = 0.01, .max = 50.0});
    kind.effectColor = effect.ColorOr("color", kind.effectColor);
    return kind;
}

// A box of the grenade's size, as the convex hull its collider is built from.
void BoxMesh(Vector3 size, std::vector<Vector3>& vertices, std::vector<int>& triangles) {
    // Corner i takes +x, +y and +z from bits 0, 1 and 2, so corner 5 (binary 101) is +x, -y, +z.
    const Vector3 h = size * 0.5f;
    for (int i = 0; i < 8; ++i) vertices.push_back({(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
    // Two triangles a face, wound so that the cross product of their edges points outwards. The
    // indices rely on the corner numbering above.
    triangles = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                 2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
}

}  // namespace

platform::AssetError GrenadePrefab::Read(const AssetReader& file, GrenadePrefab& out) {
    GrenadePrefab prefab;
    prefab.flash = ReadKind(file.Object("flash"), true);
    prefab.smoke = ReadKind(file.Object("smoke"), false);
    return file.FinishInto(prefab, out);
}

platform::AssetError GrenadePrefab::Load(std::string_view assetName, GrenadePrefab& out) {
    return Read(platform::Assets::Open(assetName), out);
}

// The returned prefab does not depend on this object staying alive, because the build function
// holds its own copy of the kind.
platform::Prefab GrenadePrefab::Template(GrenadeType type, int bufferSize) const {
    const bool isFlash = type == GrenadeType::flash;
    platform::Prefab prefab;
    prefab.name = isFlash ? "FlashGrenade" : "SmokeGrenade";
    prefab.build = [kind = isFlash ? flash : smoke, isFlash, bufferSize](GameObject& root) {
        root.layer = LayerNames::Require("Ignore Raycast");
        auto* body = root.AddComponent<platform::Rigidbody>();
        body->mass = kind.mass;
        body->angularDrag = 0.3f;
        body->collisionDetectionMode = platform::CollisionDetectionMode::Continuous;
        auto* collider = root.AddComponent<platform::MeshCollider>();
        std::vector<Vector3> vertices;
        std::vector<int> triangles;
        BoxMesh(kind.size, vertices, triangles);
        collider->convex = true;
        collider->SetMesh(std::move(vertices), std::move(triangles));
        // MyExplosion gets this collider further down, while it is still switched off.
        collider->SetEnabled(false);
        auto* source = root.AddComponent<platform::AudioSource>();
        source->playOnAwake = false;
        source->spatialBlend = 1.0f;
        source->maxDistance = 60.0f;
        GameObject* model = Primitives::Box("model", &root.transform(), {}, {}, kind.size, kind.color, false);
        // The layer is set on each object separately, so the model and the effect copy the root's.
        model->layer = root.layer;
        auto* explosion = root.AddComponent<MyExplosion>();
        kind.explosion.ApplyTo(*explosion);
        // A count of zero or less gives eight slots, so the buffer is never empty.
        explosion->checkCollider.assign(static_cast<size_t>(bufferSize > 0 ? bufferSize : 8), nullptr);
        explosion->meshCollider = collider;
        // Smoke gets no lamp, and its pointLight is left as MyExplosion constructs it.
        if (isFlash) {
            GameObject* lamp = Primitives::Node("light", &root.transform(), {0.0f, 0.3f, 0.0f});
            auto* light = lamp->AddComponent<platform::Light>();
            light->type = platform::Light::Type::Point;
            light->intensity = kind.lightIntensity;
            light->range = kind.lightRange;
            light->color = kind.lightColor;
            light->SetEnabled(false);
            explosion->pointLight = light;
        }
        GameObject* effect = Primitives::Node("effect", &root.transform(), {});
        effect->layer = root.layer;
        effect->transform().localScale = {kind.effectSize, kind.effectSize, kind.effectSize};
        Primitives::Draw(*effect, Primitives::Sphere(), kind.effectColor);
        // Hidden only after the sphere has been added and scaled, so showing the object is all the
        // burst needs.
        effect->SetActive(false);
        explosion->particleEffect = effect;
    };
    return prefab;
}

// Returns a mutable reference because the level's build fills the slot. Both start as empty
// prefabs, and a later level replaces what an earlier one stored.
platform::Prefab& GrenadePrefab::Shared(GrenadeType type) {
    static platform::Prefab flashTemplate;
    static platform::Prefab smokeTemplate;
    return type == GrenadeType::flash ? flashTemplate : smokeTemplate;
}

}  // namespace content
