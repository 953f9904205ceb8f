#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "perception/SwatAISensor.h"
#include "perception/SwatAITargetingSystem.h"
#include "platform/anim/AnimatorController.h"
#include "platform/assets/AssetError.h"
#include "platform/assets/AssetReader.h"
#include "platform/assets/CheckedFields.h"
#include "platform/core/Prefab.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "squad/SwatAI.h"

namespace platform {
class Button;
class SkinnedMeshRenderer;
class Transform;
}  // namespace platform
class AIManager;

namespace content {

// A SWAT officer as assets/prefabs/swat.json describes it: the SwatAI's, sensor's and targeting
// system's values, the navigation agent, the controller, and the six uniforms (a mesh and a
// material each, index = colour: blue, desert, snow, black, green, military).
//
//   swat<i> (tag "swat", layer "Swat": SwatAI, SwatAISensor, SwatAITargetingSystem, NavMeshAgent,
//           Animator, two AudioSources (voice and footsteps, weapons), CheckPoints, the trigger
//           capsule around the body that suspects' shots hit and door sides report to)
//   ├─ body        the animated bones: each part on "BodyPart", tagged hDamage/mDamage/lDamage,
//   │  │           with its collider and a BodyCollider naming this officer, drawn by a "shape"
//   │  ├─ torso └─ uniform   the uniform's SkinnedMeshRenderer
//   │  └─ rightForearm └─ hand: rifle (Ar), shotgun (inactive), flashbang (inactive), muzzle, flash
//   ├─ back        rifle (inactive) and shotgun slung
//   ├─ grenadeStart where the thrown flashbang appears
//   ├─ shout       the shout volume: trigger box tagged "warnAudioCollider", size (0, 1, 0) at rest
//   ├─ point0..2   the check points suspects aim their sight at
//   └─ ragdoll     inactive; RagdollBones; the parts again as sibling bodies, the uniform on its torso
//
// The shout box reports to nothing of the officer's: only the root's capsule tells SwatAI which
// side of a door it entered.
class SwatPrefab {
public:
    struct Uniform {
        std::string name;
        platform::MeshPtr mesh;
        platform::MaterialPtr material;
    };
    static constexpr int kUniforms = 6;

    std::string assetName;
    int layer = 0;
    platform::AnimatorControllerPtr controller;
    float agentSpeed = 1.8f;
    float agentRadius = 0.35f;
    float agentHeight = 1.8f;
    float agentAngularSpeed = 360.0f;
    float agentAcceleration = 8.0f;
    float triggerRadius = 0.4f;
    float triggerHeight = 1.9f;
    float soundDistance = 30.0f;
    std::vector<Uniform> uniforms;
    platform::Prefab flashbang;   // the thrown grenade

    static platform::AssetError Load(std::string_view assetName, SwatPrefab& out);
    static platform::AssetError Read(const platform::AssetReader& file, SwatPrefab& out);

    struct Built {
        SwatAI* ai = nullptr;
        platform::SkinnedMeshRenderer* uniform = nullptr;
        platform::SkinnedMeshRenderer* ragdollUniform = nullptr;
    };
    // Builds officer `index` (0 the lead, 1 the thrower) standing at a point, facing yaw.
    Built Build(int index, platform::Vector3 position, float yaw, AIManager* manager,
                platform::Transform* weaponHolder, platform::Button* bangButton) const;

private:
    platform::CheckedFields<SwatAI> swat_;
    platform::CheckedFields<SwatAISensor> sensor_;
    platform::CheckedFields<SwatAITargetingSystem> targeting_;
};

}  // namespace content
