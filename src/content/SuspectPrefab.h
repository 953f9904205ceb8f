#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content/BodyParts.h"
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
class AudioSource;
class GameObject;
class Transform;
}  // namespace platform
class AIManager;
class Report;
class DoorMain;
class Player;

namespace content {
class RadioReports;
}  // namespace content

namespace content {

// What a level's people share: the player their boxes act for, and the mission's radio whose
// source and clips every report uses. Without them the boxes have no player and the reports
// keep their own (empty) lists.
struct PersonLinks {
    Player* player = nullptr;
    const RadioReports* radio = nullptr;
};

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
//   └─ ragdoll      inactive, on "BodyPart"; RagdollBones; the parts again as sibling bodies
//      └─ ragdoll hips └─ report   the kill report (isAlive false), offered from the start
//
// The capsule is the one collider that reports triggers to EnemyAI: nothing of the suspect has a
// Rigidbody but its gun and the ragdoll, so no body forwards its parts' pairs and a shot's hit
// object is the part itself.
class SuspectPrefab {
public:
    using BodyPart = BodyParts::Piece;
    struct Placement {
        std::string name;
        platform::Vector3 position;
        float yaw = 0.0f;
        EnemyType enemyType = EnemyType::normal;
        std::vector<std::string> doors;
    };
    // An interaction box: a press, its prompt, its size and centre (by default standing on
    // the floor). The arrest box and the report box must not overlap: the look takes the
    // first box it meets, available or not, so each sits where the player looks for it.
    struct Box {
        std::string message;
        platform::Vector3 size{0.5f, 0.5f, 0.5f};
        platform::Vector3 center;
    };
    using Mission = PersonLinks;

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
    Box killReport;  // on the ragdoll's hips, offered once the suspect lies dead

    static platform::AssetError Load(std::string_view assetName, SuspectPrefab& out);
    static platform::AssetError Read(const platform::AssetReader& file, SuspectPrefab& out);
    // Reads one placement of a level's "suspects" list; problems go on the reader.
    static Placement ReadPlacement(const platform::AssetReader& object);

    // Reads an arrest or report box; such a box is pressed, never held.
    static Box ReadBox(const platform::AssetReader& o);
    // A person's box: a node under parent at the box's centre on layer, with a trigger box
    // collider of its size. The caller adds what is pressed there.
    static platform::GameObject* BoxNode(const std::string& name, platform::Transform& parent, const Box& box, int layer);
    // A report in a box: its message, the mission's radio (or, without one, fallback's source) and
    // player. Who is reported, and whether alive, is the caller's.
    static Report* BuildReport(platform::Transform& parent, const Box& box, int layer, const Mission& mission,
                               platform::AudioSource* fallback);

    // Builds a suspect; doors are those its placement names, in its order.
    EnemyAI* Build(const Placement& placement, std::span<DoorMain* const> doors, AIManager* aiManager,
                   platform::Transform* weaponHolder, const Mission& mission = {}) const;
    // The same into an existing root (a template's clone), placed and named by its caller.
    EnemyAI* BuildInto(platform::GameObject& root, EnemyType enemyType, std::span<DoorMain* const> doors,
                       AIManager* aiManager, platform::Transform* weaponHolder, const Mission& mission = {}) const;

private:
    platform::CheckedFields<EnemyAI> enemy_;
    platform::CheckedFields<SuspectAISensor> sensor_;
    platform::CheckedFields<SuspectAITargetingSystem> targeting_;
};

}  // namespace content
