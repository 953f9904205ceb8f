/*
 * Turns an officer's description file into a checked value, then builds live officers from it.
 * Read fills the value, including a callback that later makes the thrown grenade, and checks the
 * controller's clip events against the officer's operations. Build creates the root with its
 * components, points SwatAI at them, and shapes both the animated body and the ragdoll from the
 * one kBody table, so the two match piece for piece. It needs a prefab that was read successfully,
 * because it takes the first uniform as given, and a current engine.
 */
#include "content/SwatPrefab.h"

#include "content/CharacterRoot.h"
#include "content/ContentResolver.h"
#include "content/LayerNames.h"
#include "content/Primitives.h"
#include "foundation/CheckPoints.h"
#include "foundation/Tags.h"
#include "platform/anim/Animator.h"
#include "platform/assets/Assets.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/MessageTable.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Bounds.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/Button.h"
#include "squad/AIManager.h"
#include "suspects/BodyCollider.h"
#include "suspects/RagdollBones.h"

namespace content {

namespace {

// The thrown flashbang's template outlives the scene's builder, which the officers' throws do.
struct ThrownFlashbang {
    // Build copies the prefab's flashbang here and hands SwatAI a pointer to this copy, so the
    // pointer does not depend on the SwatPrefab staying alive.
    platform::Prefab prefab;
};

using platform::AssetReader;
using platform::Color;
using platform::GameObject;
using platform::Transform;
using platform::Vector3;

// These three adapters give CheckedFields::Check a plain function to call; each joins its
// component's field table to the shared ContentResolver.
void ReadSwat(const AssetReader& o, SwatAI& ai) { SwatAI::Fields().Read(o, ai, &ContentResolver::Instance()); }
void ReadSensor(const AssetReader& o, SwatAISensor& s) { SwatAISensor::Fields().Read(o, s, &ContentResolver::Instance()); }
void ReadTargeting(const AssetReader& o, SwatAITargetingSystem& t) {
    SwatAITargetingSystem::Fields().Read(o, t, &ContentResolver::Instance());
}

// The officer's anatomy: parents first, as the ragdoll repeats it.
struct Piece {
    const char* name;
    // Index in kBody of the piece this one hangs from, or -1 to hang from the body node. It must
    // be lower than the piece's own index, because Build looks the parent up in a list it is still
    // filling.
    int parent;
    // Relative to the parent piece's joint, not to the officer's root.
    Vector3 position;
    bool sphere;
    // Full extents, not half; a sphere takes its diameter from x alone.
    Vector3 size;
    // Offset from the joint to the middle of the piece, used by the collider and the drawn shape
    // alike, so limbs can turn about their upper end.
    Vector3 center;
    std::string_view tag;
    // Used by the ragdoll's rigidbodies; the animated bones get none.
    float mass;
};
// Heights add up along the parents. The left shin's joint is at 0.95 - 0.1 - 0.42 = 0.43, and its
// box, 0.43 tall and centred 0.215 below, ends exactly at the root's height, 0. Change one length
// and the pieces below it must move too.
constexpr Piece kBody[] = {
    {"hips", -1, {0.0f, 0.95f, 0.0f}, false, {0.34f, 0.2f, 0.22f}, {}, Tags::MDamage, 10.0f},
    {"torso", 0, {0.0f, 0.1f, 0.0f}, false, {0.42f, 0.52f, 0.26f}, {0.0f, 0.26f, 0.0f}, Tags::MDamage, 15.0f},
    {"head", 1, {0.0f, 0.56f, 0.0f}, true, {0.25f, 0.25f, 0.25f}, {0.0f, 0.13f, 0.0f}, Tags::HDamage, 5.0f},
    {"leftUpperArm", 1, {-0.27f, 0.47f, 0.0f}, false, {0.11f, 0.3f, 0.11f}, {0.0f, -0.15f, 0.0f}, Tags::LDamage, 2.0f},
    {"leftForearm", 3, {0.0f, -0.3f, 0.0f}, false, {0.1f, 0.3f, 0.1f}, {0.0f, -0.15f, 0.0f}, Tags::LDamage, 1.5f},
    {"rightUpperArm", 1, {0.27f, 0.47f, 0.0f}, false, {0.11f, 0.3f, 0.11f}, {0.0f, -0.15f, 0.0f}, Tags::LDamage, 2.0f},
    {"rightForearm", 5, {0.0f, -0.3f, 0.0f}, false, {0.1f, 0.3f, 0.1f}, {0.0f, -0.15f, 0.0f}, Tags::LDamage, 1.5f},
    {"leftThigh", 0, {-0.1f, -0.1f, 0.0f}, false, {0.15f, 0.42f, 0.15f}, {0.0f, -0.21f, 0.0f}, Tags::LDamage, 5.0f},
    {"leftShin", 7, {0.0f, -0.42f, 0.0f}, false, {0.13f, 0.43f, 0.13f}, {0.0f, -0.215f, 0.0f}, Tags::LDamage, 3.0f},
    {"rightThigh", 0, {0.1f, -0.1f, 0.0f}, false, {0.15f, 0.42f, 0.15f}, {0.0f, -0.21f, 0.0f}, Tags::LDamage, 5.0f},
    {"rightShin", 9, {0.0f, -0.42f, 0.0f}, false, {0.13f, 0.43f, 0.13f}, {0.0f, -0.215f, 0.0f}, Tags::LDamage, 3.0f},
};
// Position of the torso in kBody; it and kHandBone must be corrected whenever rows are added or
// reordered above them.
constexpr int kTorso = 1;
// Entry 6 is the right forearm, which carries the hand.
constexpr int kHandBone = 6;
const Color kSkin{0.85f, 0.68f, 0.55f, 1.0f};
const Color kGear{0.12f, 0.12f, 0.13f, 1.0f};
const Color kCloth{0.22f, 0.23f, 0.26f, 1.0f};  // under the uniform

// The layer is set per node because one officer spans several: the bones are on "BodyPart", the
// ragdoll on 0, the helpers on the officer's own.
GameObject* Node(const std::string& name, Transform& parent, Vector3 position, int layer) {
    GameObject* node = Primitives::Node(name, &parent, position);
    node->layer = layer;
    return node;
}

// Gives a bone its collider and its visible form. Build calls it for the animated bones and again
// for the ragdoll's, so hits and looks agree in both.
void Shape(GameObject& bone, const Piece& part, Color color) {
    if (part.sphere) {
        auto* sphere = bone.AddComponent<platform::SphereCollider>();
        sphere->radius = part.size.x * 0.5f;
        sphere->center = part.center;
    } else {
        auto* box = bone.AddComponent<platform::BoxCollider>();
        box->size = part.size;
        box->center = part.center;
    }
    // The scale goes on a child of its own. On the bone it would also stretch the collider and
    // every bone parented below.
    GameObject* shape = Primitives::Node("shape", &bone.transform(), part.center);
    shape->layer = bone.layer;
    shape->transform().localScale = part.size;
    Primitives::Draw(*shape, part.sphere ? Primitives::Sphere() : Primitives::Cube(), color);
}

// The uniform worn over the torso: a vest and its pouches, shaped a little differently per scheme.
platform::MeshPtr UniformMesh(const std::string& name, int index) {
    // The pouches get deeper with the scheme's index: 0.05 for the first, 0.10 for the sixth.
    const float pouch = 0.05f + 0.01f * static_cast<float>(index);
    // The vest shares the torso piece's centre but is 0.46 wide and 0.3 deep against 0.42 and
    // 0.26, so it covers the cloth at the front, back and sides.
    return Primitives::Boxes(name, {platform::Bounds({0.0f, 0.26f, 0.0f}, {0.46f, 0.5f, 0.3f}),
                                    platform::Bounds({-0.12f, 0.12f, 0.16f}, {0.12f, 0.14f, pouch}),
                                    platform::Bounds({0.12f, 0.12f, 0.16f}, {0.12f, 0.14f, pouch})});
}

// The renderer is returned so that Build can pass it on in Built, where a caller can reach the
// uniform without searching the hierarchy.
platform::SkinnedMeshRenderer* Wear(GameObject& torso, const SwatPrefab::Uniform& uniform) {
    GameObject* worn = Primitives::Node("uniform", &torso.transform());
    // Follows the torso it is worn on: "BodyPart" on the animated body, 0 on the ragdoll.
    worn->layer = torso.layer;
    auto* body = worn->AddComponent<platform::SkinnedMeshRenderer>();
    body->sharedMesh = uniform.mesh;
    body->sharedMaterial = uniform.material;
    return body;
}

// Every clip event must name one of the officer's operations, or it would go unheard.
void CheckEvents(const AssetReader& file, std::string_view key, const platform::AnimatorController& controller) {
    const platform::MessageTable& messages = SwatAI::Messages();
    for (const auto& layer : controller.layers)
        for (const auto& state : layer.states)
            for (const auto& event : state.events)
                if (file.ok() && !messages.Find(event.call))
                    file.Fail(key, "layer " + layer.name + ", state " + state.name + ": the officer has no operation \"" +
                                       event.call + "\"");
}

}  // namespace

// Everything is read into a local prefab, and out is handed over at the end through FinishInto, so
// no half-read value is written to it along the way.
platform::AssetError SwatPrefab::Read(const AssetReader& file, SwatPrefab& out) {
    SwatPrefab prefab;
    prefab.assetName = file.file();
    prefab.layer = LayerNames::ReadLayer(file, "layer", LayerNames::Require("Swat"));
    // The values of the three components are checked here, before any officer exists; Build later
    // puts them on each one with ApplyTo.
    prefab.swat_.Check(file.Object("swat"), &ReadSwat);
    prefab.sensor_.Check(file.Object("sensor"), &ReadSensor);
    prefab.targeting_.Check(file.Object("targeting"), &ReadTargeting);
    const AssetReader agent = file.Object("agent");
    // The speed has to be in the file. The other agent values fall back on the class's initial
    // ones, so a file without "radius" gets 0.35.
    prefab.agentSpeed = agent.Float("speed", {.min = 0.1, .max = 20.0});
    prefab.agentRadius = agent.FloatOr("radius", prefab.agentRadius, {.min = 0.05, .max = 2.0});
    prefab.agentHeight = agent.FloatOr("height", prefab.agentHeight, {.min = 0.1, .max = 5.0});
    prefab.agentAngularSpeed = agent.FloatOr("angularSpeed", prefab.agentAngularSpeed, {.min = 0.0, .max = 3600.0});
    prefab.agentAcceleration = agent.FloatOr("acceleration", prefab.agentAcceleration, {.min = 0.1, .max = 100.0});
    const AssetReader trigger = file.Object("trigger");
    prefab.triggerRadius = trigger.Float("radius", {.min = 0.05, .max = 3.0});
    prefab.triggerHeight = trigger.Float("height", {.min = 0.1, .max = 5.0});
    // The whole "sound" object may be left out, which keeps the distance at 30.
    prefab.soundDistance = file.OptionalObject("sound").FloatOr("maxDistance", prefab.soundDistance, {.min = 1.0, .max = 1000.0});

    const AssetReader uniforms = file.Array("uniforms");
    // Fewer than six is an error, while extra ones are accepted and kept. The ok() test avoids
    // complaining about the count of an array that could not be read.
    if (uniforms.ok() && uniforms.size() < kUniforms)
        uniforms.Fail("needs " + std::to_string(kUniforms) + " uniforms (a mesh and a material each), got " +
                      std::to_string(uniforms.size()));
    // The order in the file matters: the position becomes the uniform's index and also sets its
    // pouch depth.
    for (int i = 0; i < uniforms.size() && file.ok(); ++i) {
        const AssetReader u = uniforms.At(i).AsObject();
        Uniform uniform;
        uniform.name = u.String("name");
        const Color color = u.Color("color");
        uniform.mesh = UniformMesh("uniform " + uniform.name, i);
        uniform.material = platform::Material::Create("uniform " + uniform.name, color);
        prefab.uniforms.push_back(std::move(uniform));
    }
    const AssetReader grenade = file.Object("flashbang");
    const float radius = grenade.Float("radius", {.min = 0.01, .max = 1.0});
    const float mass = grenade.Float("mass", {.min = 0.01, .max = 10.0});
    const Color grenadeColor = grenade.ColorOr("color", kGear);
    prefab.flashbang.name = "Flashbang";
    // Captures by value because the callback runs long after Read's locals are gone, from a copy
    // kept in the engine's record.
    prefab.flashbang.build = [radius, mass, grenadeColor](GameObject& root) {
        root.AddComponent<platform::SphereCollider>()->radius = radius;
        root.AddComponent<platform::Rigidbody>()->mass = mass;
        Primitives::Draw(root, Primitives::Sphere(), grenadeColor);
        root.transform().localScale = Vector3(radius * 2.0f, radius * 2.0f, radius * 2.0f);
    };

    // The controller is an asset of its own, so its error is collected apart from this file's and
    // both go to FinishInto.
    platform::AssetError nested;
    const std::string controllerName = file.String("controller");
    if (file.ok()) prefab.controller = platform::AnimatorController::LoadShared(controllerName, nested);
    // The events can be checked only when the controller really loaded, since the pointer is
    // dereferenced here.
    if (file.ok() && nested.ok() && prefab.controller) CheckEvents(file, "controller", *prefab.controller);
    return file.FinishInto(prefab, out, nested);
}

platform::AssetError SwatPrefab::Load(std::string_view assetName, SwatPrefab& out) {
    return Read(platform::Assets::Open(assetName), out);
}

// Leaves the prefab unchanged, so one loaded prefab can build the whole squad. The pointers in the
// result belong to the objects created here.
SwatPrefab::Built SwatPrefab::Build(int index, Vector3 position, float yaw, AIManager* manager, Transform* weaponHolder,
                                    platform::Button* bangButton) const {
    // Lives until Build returns, so its scope takes in every component added and every reference
    // wired below, up to the ragdoll being switched off.
    platform::ActivationBatch batch(*platform::Engine::Current());
    const int partLayer = LayerNames::Require("BodyPart");
    // Everyone starts in the first uniform. The body and the ragdoll both wear it, so they match
    // when one replaces the other.
    const Uniform& uniform = uniforms.front();
    Built built;

    GameObject* root = Primitives::Node("swat" + std::to_string(index), nullptr, position, {0.0f, yaw, 0.0f});
    root->tag = std::string(Tags::Swat);
    root->layer = layer;
    Transform& r = root->transform();
    // CharacterRoot adds the common components in AddTo, so its settings must be filled in before
    // that call. The returned parts are then wired to SwatAI.
    CharacterRoot character;
    character.triggerRadius = triggerRadius;
    character.triggerHeight = triggerHeight;
    character.agentSpeed = agentSpeed;
    character.agentRadius = agentRadius;
    character.agentHeight = agentHeight;
    character.agentAngularSpeed = agentAngularSpeed;
    character.agentAcceleration = agentAcceleration;
    character.soundDistance = soundDistance;
    character.controller = controller;
    const CharacterRoot::Built parts = character.AddTo(*root);
    platform::Animator* anim = parts.anim;
    platform::AudioSource* voice = parts.voice;
    platform::AudioSource* weapons = parts.weapon;
    auto* sensor = root->AddComponent<SwatAISensor>();
    sensor_.ApplyTo(*sensor);
    auto* targeting = root->AddComponent<SwatAITargetingSystem>();
    targeting_.ApplyTo(*targeting);
    // Stays empty until the body has been built; its points are added further down.
    auto* points = root->AddComponent<CheckPoints>();
    SwatAI* ai = root->AddComponent<SwatAI>();
    swat_.ApplyTo(*ai);
    // The sensor and the targeting system were added before SwatAI existed, so the links are made
    // once all three are there.
    sensor->swatAI = ai;
    ai->aITargetingSystem = targeting;
    ai->anim = anim;
    ai->aIManager = manager;
    ai->swatAudioSource = voice;
    ai->gunAudioSource = weapons;
    ai->weaponHolder = weaponHolder;
    ai->button = bangButton;
    // The record is shared by all officers: each Build overwrites it, and the last prefab built
    // from decides the grenade for everyone.
    platform::Prefab& thrown = platform::Engine::Current()->Record<ThrownFlashbang>().prefab;
    thrown = flashbang;
    ai->flashGrenade = &thrown;
    built.ai = ai;

    GameObject* bodyRoot = Node("body", r, {}, layer);
    std::vector<Transform*> bones;
    for (const Piece& part : kBody) {
        // Works because kBody lists parents first: by the time the head (parent 1) is reached,
        // bones already holds the hips and the torso.
        Transform& parent = part.parent < 0 ? bodyRoot->transform() : *bones[static_cast<size_t>(part.parent)];
        GameObject* bone = Node(part.name, parent, part.position, partLayer);
        bone->tag = std::string(part.tag);
        // The head is told apart by its damage tag, so another piece tagged HDamage would be drawn
        // as skin as well.
        Shape(*bone, part, part.tag == Tags::HDamage ? kSkin : kCloth);
        // Each collider carries its own link to the officer, so whoever hits a bone need not climb
        // the hierarchy to find the SwatAI.
        auto* owner = bone->AddComponent<BodyCollider>();
        owner->swat = true;
        owner->hostile = false;
        owner->ai = ai;
        bones.push_back(&bone->transform());
        // Kept in kBody's order, the same as RagdollBones below, so entry i means the same piece
        // in both lists.
        ai->bones.emplace_back(&bone->transform());
    }
    built.uniform = Wear(bones[kTorso]->gameObject(), uniform);
    // These hang from the root, so animation does not shift them. At rest they are level with the
    // shins (0 to 0.43), the torso (1.05 to 1.57) and the head (about 1.62 to 1.87).
    for (const float h : {0.2f, 1.2f, 1.7f}) points->points.emplace_back(&Node("point", r, {0.0f, h, 0.0f}, layer)->transform());

    // Weapons: the rifle in the hand, the shotgun slung; the swap clips trade them.
    Transform& hand = Node("hand", *bones[kHandBone], {0.0f, -0.3f, 0.0f}, layer)->transform();
    // The hand is 0.3 below the forearm's joint, which is the forearm's full length, so whatever
    // is held starts where the arm ends.
    ai->Ar = Primitives::Box("Ar", &hand, {0.0f, 0.0f, 0.25f}, {}, {0.05f, 0.1f, 0.7f}, kGear, false);
    ai->shotGun = Primitives::Box("shotGun", &hand, {0.0f, 0.0f, 0.25f}, {}, {0.06f, 0.1f, 0.8f}, {0.25f, 0.18f, 0.1f, 1.0f}, false);
    // Each gun starts visible in one place: the rifle in the hand and the shotgun on the back,
    // with their doubles switched off.
    ai->shotGun->SetActive(false);
    // The rifle is centred at 0.25 and 0.7 long, so it ends at 0.60 and the muzzle is 0.02 ahead
    // of it. As a child of the hand and not of the rifle, it stays active when the rifle is
    // hidden.
    GameObject* muzzle = Node("bulletTransform", hand, {0.0f, 0.03f, 0.62f}, layer);
    ai->bulletTransform = &muzzle->transform();
    GameObject* flash = Primitives::Box("muzzleFlash", &muzzle->transform(), {}, {}, {0.07f, 0.07f, 0.07f},
                                        {1.0f, 0.85f, 0.3f, 1.0f}, false);
    flash->SetActive(false);
    ai->muzzleFlash = flash;
    // A prop to show in the hand, separate from the template that is thrown.
    GameObject* held = Primitives::Ball("flashGrenadeStart", &hand, {0.0f, 0.0f, 0.05f}, {0.07f, 0.07f, 0.07f}, kGear);
    held->SetActive(false);
    ai->flashGrenadeStart = held;
    // Parented to the torso bone, so the slung guns follow the animated upper body.
    Transform& back = Node("back", *bones[kTorso], {0.0f, 0.3f, -0.18f}, layer)->transform();
    ai->arBack = Primitives::Box("arBack", &back, {}, {0.0f, 0.0f, 60.0f}, {0.05f, 0.1f, 0.7f}, kGear, false);
    ai->arBack->SetActive(false);
    ai->shotgunBack = Primitives::Box("shotgunBack", &back, {}, {0.0f, 0.0f, -60.0f}, {0.06f, 0.1f, 0.8f},
                                      {0.25f, 0.18f, 0.1f, 1.0f}, false);
    // Hangs from the root and not the hand, so the starting point does not depend on the arm's
    // pose.
    ai->grenadeStartPoint = &Node("grenadeStart", r, {0.2f, 1.5f, 0.5f}, layer)->transform();

    GameObject* shout = Node("shout", r, {0.0f, 1.0f, 0.0f}, LayerNames::Require("Ignore Raycast"));
    shout->tag = std::string(Tags::WarnAudioCollider);
    auto* shoutBox = shout->AddComponent<platform::BoxCollider>();
    // As a trigger the box reports overlaps without pushing anything, and its separate layer keeps
    // it apart from the officer's own colliders.
    shoutBox->isTrigger = true;
    shoutBox->size = {0.0f, 1.0f, 0.0f};
    ai->warnAudioCollider = shoutBox;

    GameObject* ragdoll = Node("ragdoll", r, {}, 0);
    ai->ragDoll = ragdoll;
    auto* ragdollBones = ragdoll->AddComponent<RagdollBones>();
    std::vector<platform::Rigidbody*> bodies;
    for (size_t i = 0; i < std::size(kBody); ++i) {
        const Piece& part = kBody[i];
        // Converts the animated bone's world position into the root's space. The ragdoll node is
        // at the root's origin, so this is also the right local position: the head's nested
        // offsets become one height, 0.95 + 0.1 + 0.56 = 1.61.
        GameObject* bone = Node(std::string("ragdoll ") + part.name, ragdoll->transform(),
                                r.InverseTransformPoint(bones[i]->position()), 0);
        Shape(*bone, part, part.tag == Tags::HDamage ? kSkin : kCloth);
        auto* rb = bone->AddComponent<platform::Rigidbody>();
        rb->mass = part.mass;
        rb->angularDrag = 0.5f;
        // The hips have no parent and so no joint; the other pieces are tied back to them through
        // their parents. As the pieces are siblings, these joints alone hold the ragdoll together.
        if (part.parent >= 0) {
            auto* joint = bone->AddComponent<platform::CharacterJoint>();
            joint->connectedBody = bodies[static_cast<size_t>(part.parent)];
            joint->swingLimit = 45.0f;
            joint->twistLimit = 20.0f;
        }
        // Must be added once for every piece, in kBody's order, or the parent index above would
        // pick the wrong body.
        bodies.push_back(rb);
        ragdollBones->ragdollBones.emplace_back(&bone->transform());
        if (static_cast<int>(i) == kTorso) built.ragdollUniform = Wear(*bone, uniform);
    }
    // Switched off last, once it is complete, so that it does not collide or simulate inside the
    // living officer.
    ragdoll->SetActive(false);
    return built;
}

}  // namespace content
