#include "content/SuspectPrefab.h"

#include <cmath>
#include <utility>

#include "content/ContentResolver.h"
#include "content/LayerNames.h"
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

void Positive(const AssetReader& o, std::string_view key, float value) {
    if (o.ok() && !(value > 0.0f)) o.Fail(key, "must be above 0");
}

// What the tables cannot say: a sensor that sees something and a memory that keeps it, and a
// layer to remember that exists.
void CheckSensor(const AssetReader& o) {
    SuspectAISensor sensor;
    ReadSensor(o, sensor);
    Positive(o, "viewDistance", sensor.viewDistance);
    Positive(o, "fov", sensor.fov);
}

void CheckTargeting(const AssetReader& o) {
    SuspectAITargetingSystem targeting;
    ReadTargeting(o, targeting);
    Positive(o, "memorySpan", targeting.memorySpan);
    if (o.ok() && platform::LayerMask::NameToLayer(targeting.layerName) < 0)
        o.Fail("layerName", "no layer is named \"" + targeting.layerName + "\"");
}

int FindBodyPart(const std::vector<SuspectPrefab::BodyPart>& parts, const std::string& name) {
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i].name == name) return static_cast<int>(i);
    return -1;
}

// A bone named in another key: it must be one of the body's.
int ReadBone(const AssetReader& o, std::string_view key, const std::vector<SuspectPrefab::BodyPart>& parts) {
    const std::string name = o.String(key);
    const int index = FindBodyPart(parts, name);
    if (o.ok() && index < 0) o.Fail(key, "the body has no part named \"" + name + "\"");
    return index < 0 ? 0 : index;
}

SuspectPrefab::BodyPart ReadBodyPart(const AssetReader& o, const std::vector<SuspectPrefab::BodyPart>& before) {
    SuspectPrefab::BodyPart part;
    part.name = o.String("name");
    if (o.ok() && part.name.empty()) o.Fail("name", "must not be empty");
    if (o.ok() && FindBodyPart(before, part.name) >= 0) o.Fail("name", "another part is named \"" + part.name + "\"");
    if (o.Has("parent")) {
        const std::string parent = o.String("parent");
        part.parent = FindBodyPart(before, parent);
        if (o.ok() && part.parent < 0) o.Fail("parent", "names no earlier part (\"" + parent + "\"); parents come first");
    }
    part.position = o.Vector3("position", {.min = -3.0, .max = 3.0});
    part.sphere = o.Enum("shape", {"box", "sphere"}) == 1;
    part.size = o.Vector3("size", {.min = 0.01, .max = 3.0});
    part.center = o.Vector3Or("center", {}, {.min = -3.0, .max = 3.0});
    part.color = o.ColorOr("color", part.color);
    part.tag = o.String("tag");
    if (o.ok() && part.tag != Tags::HDamage && part.tag != Tags::MDamage && part.tag != Tags::LDamage)
        o.Fail("tag", "must be hDamage, mDamage or lDamage");
    // Every part says whose body it is, or the player's shot could not tell whom it hit.
    const AssetReader collider = o.Object("bodyCollider");
    part.swat = collider.BoolOr("swat", false);
    part.hostile = collider.BoolOr("hostile", true);
    part.hostage = collider.BoolOr("hostage", false);
    const std::string owner = collider.String("eAi");
    if (collider.ok() && owner != "root") collider.Fail("eAi", "must be \"root\" (the suspect's own EnemyAI)");
    return part;
}

void ReadRagdoll(const AssetReader& list, std::vector<SuspectPrefab::BodyPart>& parts) {
    if (list.ok() && list.size() != static_cast<int>(parts.size())) {
        list.Fail("lists " + std::to_string(list.size()) + " bones, the body has " + std::to_string(parts.size()));
        return;
    }
    for (int i = 0; i < list.size() && list.ok(); ++i) {
        const AssetReader entry = list.At(i).AsObject();
        const std::string bone = entry.String("bone");
        // In the body's order, so bone i of the ragdoll takes the pose of bone i of the body.
        if (entry.ok() && bone != parts[static_cast<size_t>(i)].name)
            entry.Fail("bone", "must be \"" + parts[static_cast<size_t>(i)].name + "\", the body's bone " +
                                   std::to_string(i));
        SuspectPrefab::BodyPart& part = parts[static_cast<size_t>(i)];
        part.mass = entry.FloatOr("mass", part.mass, {.min = 0.01, .max = 200.0});
        part.swingLimit = entry.FloatOr("swing", part.swingLimit, {.min = 0.0, .max = 180.0});
        part.twistLimit = entry.FloatOr("twist", part.twistLimit, {.min = 0.0, .max = 180.0});
    }
}

SuspectPrefab::Box ReadBox(const AssetReader& o) {
    SuspectPrefab::Box box;
    box.message = o.String("interactionMessage");
    box.size = o.Vector3("size", {.min = 0.05, .max = 5.0});
    return box;
}

GameObject* Node(const std::string& name, Transform& parent, Vector3 position, int layer) {
    GameObject* node = Primitives::Node(name, &parent, position);
    node->layer = layer;
    return node;
}

// The part's collider on its own (unscaled) object and the drawn shape on a child, so the
// bones below keep their proportions.
platform::Collider* Shape(GameObject& bone, const SuspectPrefab::BodyPart& part, bool drawn) {
    platform::Collider* collider = nullptr;
    if (part.sphere) {
        auto* sphere = bone.AddComponent<platform::SphereCollider>();
        sphere->radius = part.size.x * 0.5f;
        sphere->center = part.center;
        collider = sphere;
    } else {
        auto* box = bone.AddComponent<platform::BoxCollider>();
        box->size = part.size;
        box->center = part.center;
        collider = box;
    }
    if (drawn) {
        GameObject* shape = Primitives::Node("shape", &bone.transform(), part.center);
        shape->layer = bone.layer;
        shape->transform().localScale = part.sphere ? Vector3(part.size.x, part.size.x, part.size.x) : part.size;
        Primitives::Draw(*shape, part.sphere ? Primitives::Sphere() : Primitives::Cube(), part.color);
    }
    return collider;
}

platform::BoxCollider* InteractBox(const std::string& name, Transform& parent, Vector3 center, Vector3 size,
                                   int layer) {
    GameObject* object = Node(name, parent, center, layer);
    auto* box = object->AddComponent<platform::BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    return box;
}

}  // namespace

platform::AssetError SuspectPrefab::Read(const AssetReader& file, SuspectPrefab& out) {
    SuspectPrefab prefab;
    prefab.assetName = file.file();
    prefab.layer = LayerNames::ReadLayer(file, "layer", LayerNames::Require("Enemy"));

    const AssetReader enemy = file.Object("enemy");
    prefab.enemy_.Check(enemy, &ReadEnemy);
    const AssetReader sensor = file.Object("sensor");
    CheckSensor(sensor);
    prefab.sensor_.Check(sensor, &ReadSensor);
    const AssetReader targeting = file.Object("targeting");
    CheckTargeting(targeting);
    prefab.targeting_.Check(targeting, &ReadTargeting);

    const AssetReader agent = file.Object("agent");
    prefab.agentSpeed = agent.Float("speed", {.min = 0.1, .max = 20.0});
    prefab.agentRadius = agent.FloatOr("radius", prefab.agentRadius, {.min = 0.05, .max = 2.0});
    prefab.agentHeight = agent.FloatOr("height", prefab.agentHeight, {.min = 0.1, .max = 5.0});
    prefab.agentAngularSpeed = agent.FloatOr("angularSpeed", prefab.agentAngularSpeed, {.min = 0.0, .max = 3600.0});
    const AssetReader trigger = file.Object("trigger");
    prefab.triggerRadius = trigger.Float("radius", {.min = 0.05, .max = 3.0});
    prefab.triggerHeight = trigger.Float("height", {.min = 0.1, .max = 5.0});
    prefab.soundDistance = file.OptionalObject("sound").FloatOr("maxDistance", prefab.soundDistance, {.min = 1.0, .max = 1000.0});

    const AssetReader body = file.Array("body");
    if (body.ok() && body.size() == 0) body.Fail("needs at least one part");
    for (int i = 0; i < body.size() && file.ok(); ++i) prefab.body.push_back(ReadBodyPart(body.At(i).AsObject(), prefab.body));
    ReadRagdoll(file.Array("ragdoll"), prefab.body);

    const AssetReader hand = file.Object("hand");
    prefab.handBone = ReadBone(hand, "bone", prefab.body);
    prefab.handPosition = hand.Vector3Or("position", {}, {.min = -3.0, .max = 3.0});
    const AssetReader gun = file.Object("gun");
    prefab.holsterBone = ReadBone(gun, "holster", prefab.body);
    prefab.holsterPosition = gun.Vector3("position", {.min = -3.0, .max = 3.0});
    prefab.holsterRotation = gun.Vector3Or("rotation", {}, {.min = -360.0, .max = 360.0});
    prefab.gunSize = gun.Vector3("size", {.min = 0.01, .max = 2.0});
    prefab.gunColor = gun.ColorOr("color", prefab.gunColor);
    prefab.muzzle = gun.Vector3("muzzle", {.min = -2.0, .max = 2.0});
    prefab.arrest = ReadBox(file.Object("arrest"));
    prefab.report = ReadBox(file.Object("report"));

    platform::AssetError nested;
    const std::string controllerName = file.String("controller");
    if (file.ok()) prefab.controller = platform::AnimatorController::LoadShared(controllerName, nested);
    return file.FinishInto(prefab, out, nested);
}

platform::AssetError SuspectPrefab::Load(std::string_view assetName, SuspectPrefab& out) {
    return Read(platform::Assets::Open(assetName), out);
}

SuspectPrefab::Placement SuspectPrefab::ReadPlacement(const AssetReader& o) {
    Placement p;
    p.name = o.String("name");
    if (o.ok() && p.name.empty()) o.Fail("name", "must not be empty");
    p.position = o.Vector3("position", {.min = -500.0, .max = 500.0});
    p.yaw = o.FloatOr("yaw", 0.0f, {.min = -360.0, .max = 360.0});
    p.enemyType = static_cast<EnemyType>(o.Enum("enemyType", {"agressive", "normal"}));
    const AssetReader doors = o.OptionalArray("doors");
    for (int i = 0; i < doors.size(); ++i) p.doors.push_back(doors.At(i).AsString());
    return p;
}

EnemyAI* SuspectPrefab::Build(const Placement& placement, std::span<DoorMain* const> doors, AIManager* aiManager,
                              Transform* weaponHolder) const {
    platform::ActivationBatch batch(*platform::Engine::Current());
    GameObject* root = Primitives::Node(placement.name, nullptr, placement.position, {0.0f, placement.yaw, 0.0f});
    return BuildInto(*root, placement.enemyType, doors, aiManager, weaponHolder);
}

EnemyAI* SuspectPrefab::BuildInto(GameObject& rootObject, EnemyType enemyType, std::span<DoorMain* const> doors,
                                  AIManager* aiManager, Transform* weaponHolder) const {
    platform::ActivationBatch batch(*platform::Engine::Current());
    const int partLayer = LayerNames::Require("BodyPart");
    const int interactLayer = LayerNames::Require("Interactable");
    GameObject* root = &rootObject;
    root->tag = std::string(Tags::Enemy);
    root->layer = layer;
    Transform& r = root->transform();
    auto* capsule = root->AddComponent<platform::CapsuleCollider>();
    capsule->isTrigger = true;
    capsule->radius = triggerRadius;
    capsule->height = triggerHeight;
    capsule->center = {0.0f, triggerHeight * 0.5f, 0.0f};
    auto* agent = root->AddComponent<platform::NavMeshAgent>();
    agent->speed = agentSpeed;
    agent->radius = agentRadius;
    agent->height = agentHeight;
    agent->angularSpeed = agentAngularSpeed;
    auto* anim = root->AddComponent<platform::Animator>();
    anim->SetController(controller);
    auto source = [&] {
        auto* s = root->AddComponent<platform::AudioSource>();
        s->playOnAwake = false;
        s->spatialBlend = 1.0f;
        s->maxDistance = soundDistance;
        return s;
    };
    platform::AudioSource* voice = source();
    platform::AudioSource* gunSound = source();
    auto* sensor = root->AddComponent<SuspectAISensor>();
    sensor_.ApplyTo(*sensor);
    sensor->aiManager = aiManager;
    auto* targeting = root->AddComponent<SuspectAITargetingSystem>();
    targeting_.ApplyTo(*targeting);
    EnemyAI* ai = root->AddComponent<EnemyAI>();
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
    GameObject* bodyRoot = Node("body", r, {}, layer);
    std::vector<Transform*> bones;
    bones.reserve(body.size());
    for (const BodyPart& part : body) {
        Transform& parent = part.parent < 0 ? bodyRoot->transform() : *bones[static_cast<size_t>(part.parent)];
        GameObject* bone = Node(part.name, parent, part.position, partLayer);
        bone->tag = part.tag;
        Shape(*bone, part, true);
        auto* owner = bone->AddComponent<BodyCollider>();
        owner->swat = part.swat;
        owner->hostile = part.hostile;
        owner->hostage = part.hostage;
        owner->eAi = ai;
        bones.push_back(&bone->transform());
        ai->bones.emplace_back(&bone->transform());
    }
    ai->attackPoint = bones.size() > 1 ? bones[1] : bones[0];
    ai->hand = &Node("hand", *bones[static_cast<size_t>(handBone)], handPosition, partLayer)->transform();

    // The gun, holstered until the draw's EquipGun puts it in the hand.
    GameObject* gun = Primitives::Node("gun", bones[static_cast<size_t>(holsterBone)], holsterPosition, holsterRotation);
    gun->layer = interactLayer;
    // Drawn by a scaled child, so the muzzle and the flash below keep their own sizes.
    Primitives::Box("model", &gun->transform(), {}, {}, gunSize, gunColor, false)->layer = interactLayer;
    auto* gunBody = gun->AddComponent<platform::Rigidbody>();
    gunBody->isKinematic = true;
    gunBody->useGravity = false;
    auto* gunBox = gun->AddComponent<platform::BoxCollider>();
    gunBox->size = gunSize;
    auto* pickUp = gun->AddComponent<PickUpGun>();
    pickUp->interactionMessage = "Secure";
    ai->gun = &gun->transform();
    ai->weapon = &gun->transform();
    ai->gunRigidbody = gunBody;
    ai->gunCollider = gunBox;
    ai->bulletPoint = &Node("bulletPoint", gun->transform(), muzzle, interactLayer)->transform();
    GameObject* flash = Primitives::Box("muzzleFlash", &gun->transform(), muzzle, {}, {0.06f, 0.06f, 0.06f},
                                        {1.0f, 0.85f, 0.3f, 1.0f}, false);
    flash->SetActive(false);
    ai->muzzleFlash = flash;

    const float chest = body.empty() ? 1.0f : bones[0]->localPosition.y;
    auto* arrestBox = InteractBox("arrest", r, {0.0f, arrest.size.y * 0.5f, 0.0f}, arrest.size, interactLayer)
                          ->gameObject().AddComponent<HostileInteraction>();
    arrestBox->interactionMessage = arrest.message;
    arrestBox->hostile = ai;
    ai->hostileInteraction = arrestBox;
    auto* radio = InteractBox("report", r, {0.0f, chest, 0.0f}, report.size, interactLayer)
                      ->gameObject().AddComponent<Report>();
    radio->interactionMessage = report.message;
    radio->hostile = true;
    radio->isAlive = true;
    radio->audioSource = voice;
    ai->report = radio;

    // The ragdoll: the same shapes as sibling bodies at the body's rest pose, joined at each
    // part's joint to its parent's body.
    GameObject* ragdoll = Node("ragdoll", r, {}, 0);
    auto* ragdollBones = ragdoll->AddComponent<RagdollBones>();
    std::vector<platform::Rigidbody*> ragdollBodies;
    for (size_t i = 0; i < body.size(); ++i) {
        const BodyPart& part = body[i];
        const Vector3 at = r.InverseTransformPoint(bones[i]->position());
        GameObject* bone = Node("ragdoll " + part.name, ragdoll->transform(), at, 0);
        Shape(*bone, part, true);
        auto* rb = bone->AddComponent<platform::Rigidbody>();
        rb->mass = part.mass;
        rb->angularDrag = 0.5f;
        if (part.parent >= 0) {
            auto* joint = bone->AddComponent<platform::CharacterJoint>();
            joint->connectedBody = ragdollBodies[static_cast<size_t>(part.parent)];
            joint->swingLimit = part.swingLimit;
            joint->twistLimit = part.twistLimit;
        }
        ragdollBodies.push_back(rb);
        ragdollBones->ragdollBones.emplace_back(&bone->transform());
    }
    ragdoll->SetActive(false);
    ai->ragdoll = ragdoll;
    return ai;
}

}  // namespace content
