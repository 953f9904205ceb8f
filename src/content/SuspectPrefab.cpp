/*
 * Reads a suspect's description and builds the suspect from it as a tree of scene objects. Read
 * validates the component values, body parts, gun and interaction boxes, and loads the animator
 * controller last. Build creates a root for a placement and passes it to BuildInto, which also
 * accepts a root made elsewhere. BuildInto adds the components to the root, then the bones, the
 * gun, the boxes and the ragdoll, and links each to the one EnemyAI it returns. That order
 * matters, as later pieces hang on the bones and point back at the EnemyAI.
 */
#include "content/SuspectPrefab.h"

#include <cmath>
#include <utility>

#include "content/CharacterRoot.h"
#include "content/ContentResolver.h"
#include "content/LayerNames.h"
#include "content/RadioReports.h"
#include "content/Primitives.h"
#include "foundation/Tags.h"
#include "interaction/DoorMain.h"
#include "interaction/HostileInteraction.h"
#include "interaction/PickUpGun.h"
#include "interaction/Report.h"
#include "platform/anim/Animator.h"
#include "platform/assets/Assets.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "player/Player.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "squad/AIManager.h"
#include "suspects/BodyCollider.h"
#include "suspects/RagdollBones.h"

namespace content {

namespace {

using platform::AssetReader;
using platform::GameObject;
using platform::Transform;
using platform::Vector3;

void ReadEnemy(const AssetReader& o, EnemyAI& ai) { EnemyAI::Fields().Read(o, ai, &ContentResolver::Instance()); }
void ReadSensor(const AssetReader& o, SuspectAISensor& sensor) {
    SuspectAISensor::Fields().Read(o, sensor, &ContentResolver::Instance());
}
void ReadTargeting(const AssetReader& o, SuspectAITargetingSystem& targeting) {
    SuspectAITargetingSystem::Fields().Read(o, targeting, &ContentResolver::Instance());
}

// Written as a negated comparison so that NaN is rejected along with 0 and negative values.
void Positive(const AssetReader& o, std::string_view key, float value) {
    if (o.ok() && !(value > 0.0f)) o.Fail(key, "must be above 0");
}

// What the tables cannot say: a sensor that sees something and a memory that keeps it, and a
// layer to remember that exists.
void CheckSensor(const AssetReader& o) {
    // A trial component takes the values, because these limits are tested on what was read and not
    // on the raw entries.
    SuspectAISensor sensor;
    ReadSensor(o, sensor);
    Positive(o, "viewDistance", sensor.viewDistance);
    Positive(o, "fov", sensor.fov);
}

void CheckTargeting(const AssetReader& o) {
    SuspectAITargetingSystem targeting;
    ReadTargeting(o, targeting);
    Positive(o, "memorySpan", targeting.memorySpan);
    // A negative result from NameToLayer means the name is unknown. Layer 0 is a valid answer and
    // passes.
    if (o.ok() && platform::LayerMask::NameToLayer(targeting.layerName) < 0)
        o.Fail("layerName", "no layer is named \"" + targeting.layerName + "\"");
}

GameObject* Node(const std::string& name, Transform& parent, Vector3 position, int layer) {
    GameObject* node = Primitives::Node(name, &parent, position);
    node->layer = layer;
    return node;
}

}  // namespace

// The node itself sits at the box's centre, so the collider needs only a size and keeps its own
// centre. As a trigger it does not block movement.
GameObject* SuspectPrefab::BoxNode(const std::string& name, Transform& parent, const Box& box, int layer) {
    GameObject* object = Node(name, parent, box.center, layer);
    auto* collider = object->AddComponent<platform::BoxCollider>();
    collider->isTrigger = true;
    collider->size = box.size;
    return object;
}

// The mission's radio wins over fallback. With neither, the report's audio source is left as it
// was, which is the case for a kill report without a radio. The caller still has to set hostile
// and isAlive.
Report* SuspectPrefab::BuildReport(Transform& parent, const Box& box, int layer, const Mission& mission,
                                   platform::AudioSource* fallback) {
    auto* report = BoxNode("report", parent, box, layer)->AddComponent<Report>();
    report->interactionMessage = box.message;
    if (mission.radio)
        mission.radio->ApplyTo(*report);
    else if (fallback)
        report->audioSource = fallback;
    report->player = mission.player;
    return report;
}

platform::AssetError SuspectPrefab::Read(const AssetReader& file, SuspectPrefab& out) {
    SuspectPrefab prefab;
    prefab.assetName = file.file();
    prefab.layer = LayerNames::ReadLayer(file, "layer", LayerNames::Require("Enemy"));

    const AssetReader enemy = file.Object("enemy");
    prefab.enemy_.Check(enemy, &ReadEnemy);
    const AssetReader sensor = file.Object("sensor");
    // Runs ahead of Check because the above-zero rules are not part of the field table. The
    // targeting block below follows the same order.
    CheckSensor(sensor);
    prefab.sensor_.Check(sensor, &ReadSensor);
    const AssetReader targeting = file.Object("targeting");
    CheckTargeting(targeting);
    prefab.targeting_.Check(targeting, &ReadTargeting);

    const AssetReader agent = file.Object("agent");
    // Speed has no default and must be in the file, while radius, height and angular speed fall
    // back to the values in the header.
    prefab.agentSpeed = agent.Float("speed", {.min = 0.1, .max = 20.0});
    prefab.agentRadius = agent.FloatOr("radius", prefab.agentRadius, {.min = 0.05, .max = 2.0});
    prefab.agentHeight = agent.FloatOr("height", prefab.agentHeight, {.min = 0.1, .max = 5.0});
    prefab.agentAngularSpeed = agent.FloatOr("angularSpeed", prefab.agentAngularSpeed, {.min = 0.0, .max = 3600.0});
    const AssetReader trigger = file.Object("trigger");
    prefab.triggerRadius = trigger.Float("radius", {.min = 0.05, .max = 3.0});
    prefab.triggerHeight = trigger.Float("height", {.min = 0.1, .max = 5.0});
    prefab.soundDistance = file.OptionalObject("sound").FloatOr("maxDistance", prefab.soundDistance, {.min = 1.0, .max = 1000.0});

    // The parts have to be read before the hand and the holster, since ReadBone looks their bone
    // names up in this list.
    BodyParts::Read(file, "eAi", prefab.body);

    const AssetReader hand = file.Object("hand");
    prefab.handBone = BodyParts::ReadBone(hand, "bone", prefab.body);
    prefab.handPosition = hand.Vector3Or("position", {}, {.min = -3.0, .max = 3.0});
    const AssetReader gun = file.Object("gun");
    prefab.holsterBone = BodyParts::ReadBone(gun, "holster", prefab.body);
    prefab.holsterPosition = gun.Vector3("position", {.min = -3.0, .max = 3.0});
    prefab.holsterRotation = gun.Vector3Or("rotation", {}, {.min = -360.0, .max = 360.0});
    prefab.gunSize = gun.Vector3("size", {.min = 0.01, .max = 2.0});
    prefab.gunColor = gun.ColorOr("color", prefab.gunColor);
    prefab.muzzle = gun.Vector3("muzzle", {.min = -2.0, .max = 2.0});
    prefab.arrest = ReadBox(file.Object("arrest"));
    prefab.report = ReadBox(file.Object("report"));
    prefab.killReport = ReadBox(file.Object("killReport"));

    platform::AssetError nested;
    const std::string controllerName = file.String("controller");
    // The controller is loaded only when the whole file has read cleanly. Its own error travels in
    // nested to FinishInto.
    if (file.ok()) prefab.controller = platform::AnimatorController::LoadShared(controllerName, nested);
    return file.FinishInto(prefab, out, nested);
}

// Reads the entry through Interactable's table into a temporary and keeps only the message, so a
// box in the file uses the same keys as other interactables.
SuspectPrefab::Box SuspectPrefab::ReadBox(const AssetReader& o) {
    Box box;
    Interactable settings;
    Interactable::Fields().Read(o, settings);
    if (o.ok() && settings.interactionType != InteractionType::Normal)
        o.Fail("interactionType", "must be Normal: the box acts on a press, not a hold");
    box.message = settings.interactionMessage;
    if (o.ok() && box.message.empty()) o.Fail("interactionMessage", "must not be empty");
    box.size = o.Vector3("size", {.min = 0.05, .max = 5.0});
    // By default the centre is half the height up, so the box stands on its parent's origin: a
    // height of 0.5 gives a centre at 0.25 and a bottom at 0. The size has to be read first.
    box.center = o.Vector3Or("center", {0.0f, box.size.y * 0.5f, 0.0f}, {.min = -3.0, .max = 3.0});
    return box;
}

platform::AssetError SuspectPrefab::Load(std::string_view assetName, SuspectPrefab& out) {
    return Read(platform::Assets::Open(assetName), out);
}

// Checks only what one entry can show by itself. Unique names and existing doors are left to
// SuspectLayout::Read, which sees the whole list and the door layout.
SuspectPrefab::Placement SuspectPrefab::ReadPlacement(const AssetReader& o) {
    Placement p;
    p.name = o.String("name");
    if (o.ok() && p.name.empty()) o.Fail("name", "must not be empty");
    p.position = o.Vector3("position", {.min = -500.0, .max = 500.0});
    p.yaw = o.FloatOr("yaw", 0.0f, {.min = -360.0, .max = 360.0});
    // The value is cast straight to EnemyType, so the order of these strings has to match the
    // enum's values.
    p.enemyType = static_cast<EnemyType>(o.Enum("enemyType", {"agressive", "normal"}));
    const AssetReader doors = o.OptionalArray("doors");
    for (int i = 0; i < doors.size(); ++i) p.doors.push_back(doors.At(i).AsString());
    return p;
}

// The names in placement.doors are not looked at here: the caller resolves them and passes the
// result as doors.
EnemyAI* SuspectPrefab::Build(const Placement& placement, std::span<DoorMain* const> doors, AIManager* aiManager,
                              Transform* weaponHolder, const Mission& mission) const {
    platform::ActivationBatch batch(*platform::Engine::Current());
    GameObject* root = Primitives::Node(placement.name, nullptr, placement.position, {0.0f, placement.yaw, 0.0f});
    return BuildInto(*root, placement.enemyType, doors, aiManager, weaponHolder, mission);
}

// The root's name, position and yaw are left alone, so a caller may place it beforehand. The
// pointers passed in are stored on the components and not owned.
EnemyAI* SuspectPrefab::BuildInto(GameObject& rootObject, EnemyType enemyType, std::span<DoorMain* const> doors,
                                  AIManager* aiManager, Transform* weaponHolder, const Mission& mission) const {
    platform::ActivationBatch batch(*platform::Engine::Current());
    const int partLayer = LayerNames::Require("BodyPart");
    const int interactLayer = LayerNames::Require("Interactable");
    GameObject* root = &rootObject;
    root->tag = std::string(Tags::Enemy);
    root->layer = layer;
    Transform& r = root->transform();
    CharacterRoot character;
    character.triggerRadius = triggerRadius;
    character.triggerHeight = triggerHeight;
    character.agentSpeed = agentSpeed;
    character.agentRadius = agentRadius;
    character.agentHeight = agentHeight;
    character.agentAngularSpeed = agentAngularSpeed;
    character.soundDistance = soundDistance;
    character.controller = controller;
    // Comes first because its two audio sources are needed below, the voice also serving the live
    // report as fallback.
    const CharacterRoot::Built parts = character.AddTo(*root);
    platform::AudioSource* voice = parts.voice;
    platform::AudioSource* gunSound = parts.weapon;
    auto* sensor = root->AddComponent<SuspectAISensor>();
    sensor_.ApplyTo(*sensor);
    sensor->aiManager = aiManager;
    auto* targeting = root->AddComponent<SuspectAITargetingSystem>();
    targeting_.ApplyTo(*targeting);
    EnemyAI* ai = root->AddComponent<EnemyAI>();
    // The file's values go in first, and the placement's temperament and the links are then
    // written on top of them.
    enemy_.ApplyTo(*ai);
    ai->enemyType = enemyType;
    ai->aITargetingSystem = targeting;
    ai->aiSensor = sensor;
    ai->audioSource = voice;
    ai->gunAudioSource = gunSound;
    ai->weaponHolder = weaponHolder;
    for (DoorMain* door : doors)
        if (door) ai->doors.emplace_back(&door->gameObject());

    // The animated body: bones parented as listed, each part its own collider.
    const std::vector<Transform*> bones = BodyParts::BuildBones(r, body, layer, partLayer);
    // Entry i of bones belongs to entry i of body, and ai->bones keeps that order. Each part
    // carries eAi, so a hit on a part leads back to its suspect.
    for (size_t i = 0; i < body.size(); ++i) {
        auto* owner = bones[i]->gameObject().AddComponent<BodyCollider>();
        owner->swat = body[i].swat;
        owner->hostile = body[i].hostile;
        owner->hostage = body[i].hostage;
        owner->eAi = ai;
        ai->bones.emplace_back(bones[i]);
    }
    // Takes the second listed part, or the first when the body has only one.
    ai->attackPoint = bones.size() > 1 ? bones[1] : bones[0];
    // A child of the hand bone, so it follows the animation and a gun put there moves with it.
    ai->hand = &Node("hand", *bones[static_cast<size_t>(handBone)], handPosition, partLayer)->transform();

    // The gun, holstered until the draw's EquipGun puts it in the hand.
    GameObject* gun = Primitives::Node("gun", bones[static_cast<size_t>(holsterBone)], holsterPosition, holsterRotation);
    gun->layer = interactLayer;
    // Drawn by a scaled child, so the muzzle and the flash below keep their own sizes.
    Primitives::Box("model", &gun->transform(), {}, {}, gunSize, gunColor, false)->layer = interactLayer;
    auto* gunBody = gun->AddComponent<platform::Rigidbody>();
    // Kinematic and without gravity, the gun follows its holster bone instead of falling.
    gunBody->isKinematic = true;
    gunBody->useGravity = false;
    auto* gunBox = gun->AddComponent<platform::BoxCollider>();
    // The gun node is unscaled, so the collider takes gunSize as it stands and matches the drawn
    // model.
    gunBox->size = gunSize;
    auto* pickUp = gun->AddComponent<PickUpGun>();
    pickUp->interactionMessage = "Secure weapon";
    pickUp->player = mission.player;
    ai->gun = &gun->transform();
    ai->weapon = &gun->transform();
    ai->gunRigidbody = gunBody;
    ai->gunCollider = gunBox;
    // The shot's origin and the flash share the muzzle offset. With the defaults, 0.1 along z is
    // the front face of a gun 0.2 long, as the model is centred on the node.
    ai->bulletPoint = &Node("bulletPoint", gun->transform(), muzzle, interactLayer)->transform();
    GameObject* flash = Primitives::Box("muzzleFlash", &gun->transform(), muzzle, {}, {0.06f, 0.06f, 0.06f},
                                        {1.0f, 0.85f, 0.3f, 1.0f}, false);
    // Starts hidden, and the EnemyAI gets the pointer to show it when firing.
    flash->SetActive(false);
    ai->muzzleFlash = flash;

    // The arrest box hangs on the root and not on a bone, so it keeps its place while the body
    // animates. The link runs both ways: the box knows the suspect and the suspect knows the box.
    auto* arrestBox = BoxNode("arrest", r, arrest, interactLayer)->AddComponent<HostileInteraction>();
    arrestBox->interactionMessage = arrest.message;
    arrestBox->hostile = ai;
    arrestBox->player = mission.player;
    ai->hostileInteraction = arrestBox;
    Report* radio = BuildReport(r, report, interactLayer, mission, voice);
    radio->hostile = true;
    radio->isAlive = true;
    ai->report = radio;

    // The ragdoll: the same shapes as sibling bodies at the body's rest pose, joined at each
    // part's joint to its parent's body. It stays off the look, so only its report is found.
    GameObject* ragdoll = BodyParts::BuildRagdoll(r, body, bones, partLayer);
    // The ragdoll's bones follow the body's order, so index 0 is the first listed part. Hanging
    // the kill report there lets it move with the fallen body.
    Transform& hips = *ragdoll->GetComponent<RagdollBones>()->ragdollBones[0];
    Report* killed = BuildReport(hips, killReport, interactLayer, mission, nullptr);
    killed->hostile = true;
    killed->isAlive = false;
    // Can be true from the start because the ragdoll above it is built inactive, so the report
    // becomes reachable once the ragdoll is switched on. It is not stored on the EnemyAI, whose
    // report field keeps the live one.
    killed->canInteract = true;
    ai->ragdoll = ragdoll;
    return ai;
}

}  // namespace content
