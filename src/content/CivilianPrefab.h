#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/BodyParts.h"
#include "content/SuspectPrefab.h"
#include "platform/anim/AnimatorController.h"
#include "platform/assets/AssetError.h"
#include "platform/assets/AssetReader.h"
#include "platform/assets/CheckedFields.h"
#include "platform/math/Vector3.h"
#include "suspects/Hostage.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace content {

// A civilian as assets/prefabs/civilian.json describes it, placed by a level's
// levels/<name>-civilians.json (name, position, yaw).
//
//   <name> (layer "Civilian": Hostage, Animator, AudioSource, the trigger capsule for shouts)
//   ├─ body          the animated bones: parts on "BodyPart", tagged hDamage/mDamage/lDamage,
//   │  └─ hips ...   each with its collider and a BodyCollider naming the Hostage (hostile off)
//   ├─ arrest        trigger box on "Interactable", over the standing body: HostageInteraction
//   ├─ report        trigger box on "Interactable", low, where an arrested civilian kneels: Report
//   └─ ragdoll       inactive, on "BodyPart": RagdollBones, the parts as jointed bodies
//      └─ ragdoll hips └─ report   the kill report (isAlive false), offered from the start
//
// The capsule is the civilian's only collider on its own object: it hears shouts and is what
// a grenade finds. Its layer stays out of the player's shots and look, so both reach the parts
// and boxes inside it.
class CivilianPrefab {
public:
    struct Placement {
        std::string name;
        platform::Vector3 position;
        float yaw = 0.0f;
    };

    std::string assetName;
    int layer = 0;
    platform::AnimatorControllerPtr controller;
    float triggerRadius = 0.42f;
    float triggerHeight = 1.9f;
    float soundDistance = 25.0f;
    std::vector<BodyParts::Piece> body;
    SuspectPrefab::Box arrest;
    SuspectPrefab::Box report;
    SuspectPrefab::Box killReport;

    static platform::AssetError Load(std::string_view assetName, CivilianPrefab& out);
    static platform::AssetError Read(const platform::AssetReader& file, CivilianPrefab& out);
    // A level's civilians; no two share a name.
    static platform::AssetError LoadPlacements(std::string_view assetName, std::vector<Placement>& out);

    Hostage* Build(const Placement& placement, platform::Transform* weaponHolder,
                   const SuspectPrefab::Mission& mission = {}) const;
    // The same into an existing root (a template's clone), placed and named by its caller.
    Hostage* BuildInto(platform::GameObject& root, platform::Transform* weaponHolder,
                       const SuspectPrefab::Mission& mission = {}) const;

private:
    platform::CheckedFields<Hostage> hostage_;
};

}  // namespace content
