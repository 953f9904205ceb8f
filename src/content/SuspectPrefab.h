#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/EnemyType.h"
#include "perception/SuspectAISensor.h"
#include "perception/SuspectAITargetingSystem.h"
#include "platform/anim/AnimatorController.h"
#include "platform/assets/AssetError.h"
#include "platform/assets/AssetReader.h"
#include "platform/assets/CheckedFields.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "suspects/EnemyAI.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform
class AIManager;
class DoorMain;

namespace content {

// A suspect as assets/prefabs/suspect.json describes it: the EnemyAI's, sensor's and
// targeting system's values, the navigation agent, the body's parts (coloured primitives on
// bones, parents first), the ragdoll that repeats them, the gun, the arrest box and the report.
// A level places suspects by name, position, yaw, temperament and the doors each may open.
//
//   <name> (tag "enemy", layer "Enemy": EnemyAI, SuspectAISensor, SuspectAITargetingSystem,
//          NavMeshAgent, Animator, two AudioSources, the trigger capsule around the body)
//   ├─ body         the animated bones: each part on "BodyPart", tagged hDamage/mDamage/lDamage,
//   │  └─ hips ...  with its collider and BodyCollider, drawn by a child "shape"
//   │     rightForearm └─ hand   receives the gun when it is drawn
//   ├─ gun          the weapon (kinematic, collider on "Interactable", PickUpGun), holstered
//   │  ├─ bulletPoint   the muzzle: origin and direction of shots
//   │  └─ muzzleFlash   shown for a tenth of a second per shot
//   ├─ arrest       trigger box on "Interactable": HostileInteraction
//   ├─ report       trigger box on "Interactable": Report
//   └─ ragdoll      inactive; RagdollBones; the parts again as sibling bodies joined by joints
//
// The capsule is the one collider that reports triggers to EnemyAI: nothing of the suspect has a
// Rigidbody but its gun and the ragdoll, so no body forwards its parts' pairs and a shot's hit
// object is the part itself.
class SuspectPrefab {
public:
    struct BodyPart {
        std::string name;
        int parent = -1;              // index of an earlier part; -1 hangs from "body"
        platform::Vector3 position;   // the joint, in the parent's space
        bool sphere = false;
        platform::Vector3 size{0.1f, 0.1f, 0.1f};  // a box's extents; a sphere's diameter in x
        platform::Vector3 center;     // the shape's centre from the joint
        platform::Color color = platform::Color::white();
        std::string tag;
        bool swat = false;            // the BodyCollider's flags
        bool hostile = true;
        bool hostage = false;
        // The ragdoll's copy.
        float mass = 1.0f;
        float swingLimit = 45.0f;
        float twistLimit = 20.0f;
    };
    struct Placement {
        std::string name;
        platform::Vector3 position;
        float yaw = 0.0f;
        EnemyType enemyType = EnemyType::normal;
        std::vector<std::string> doors;
    };
    struct Box {
        std::string message;
        platform::Vector3 size{0.5f, 0.5f, 0.5f};
    };

    std::string assetName;
    int layer = 0;
    platform::AnimatorControllerPtr controller;
    float agentSpeed = 1.8f;
    float agentRadius = 0.35f;
    float agentHeight = 1.8f;
    float agentAngularSpeed = 240.0f;
    float triggerRadius = 0.45f;
    float triggerHeight = 2.0f;
    float soundDistance = 30.0f;
    std::vector<BodyPart> body;           // parents first; the ragdoll's bones follow the same order
    int handBone = 0;
    platform::Vector3 handPosition;
    int holsterBone = 0;
    platform::Vector3 holsterPosition;
    platform::Vector3 holsterRotation;
    platform::Vector3 gunSize{0.04f, 0.12f, 0.2f};
    platform::Color gunColor = platform::Color::black();
    platform::Vector3 muzzle{0.0f, 0.0f, 0.1f};
    Box arrest;
    Box report;

    static platform::AssetError Load(std::string_view assetName, SuspectPrefab& out);
    static platform::AssetError Read(const platform::AssetReader& file, SuspectPrefab& out);
    // Reads one placement of a level's "suspects" list; problems go on the reader.
    static Placement ReadPlacement(const platform::AssetReader& object);

    // Builds a suspect; doors are those its placement names, in its order.
    EnemyAI* Build(const Placement& placement, std::span<DoorMain* const> doors, AIManager* aiManager,
                   platform::Transform* weaponHolder) const;
    // The same into an existing root (a template's clone), placed and named by its caller.
    EnemyAI* BuildInto(platform::GameObject& root, EnemyType enemyType, std::span<DoorMain* const> doors,
                       AIManager* aiManager, platform::Transform* weaponHolder) const;

private:
    platform::CheckedFields<EnemyAI> enemy_;
    platform::CheckedFields<SuspectAISensor> sensor_;
    platform::CheckedFields<SuspectAITargetingSystem> targeting_;
};

}  // namespace content
