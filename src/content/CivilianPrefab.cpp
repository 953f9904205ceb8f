/*
 * Loads a civilian prefab and the list of civilians to place, and builds each one as a root with
 * an animated body, interaction boxes and an inactive ragdoll. Build creates the root from a
 * placement and hands it to BuildInto, which can also fill an object that already exists.
 * BuildInto works from the root outwards, because the body colliders and boxes point back at the
 * Hostage, and the second report hangs from a ragdoll bone.
 */
#include "content/CivilianPrefab.h"

#include "content/ContentResolver.h"
#include "content/LayerNames.h"
#include "content/Primitives.h"
#include "content/RadioReports.h"
#include "interaction/HostageInteraction.h"
#include "interaction/Report.h"
#include "platform/anim/Animator.h"
#include "platform/assets/Assets.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "player/Player.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "suspects/BodyCollider.h"
#include "suspects/RagdollBones.h"

namespace content {

namespace {

using platform::AssetReader;
using platform::GameObject;
using platform::Transform;
using platform::Vector3;

void ReadHostage(const AssetReader& o, Hostage& h) { Hostage::Fields().Read(o, h, &ContentResolver::Instance()); }

// The centre becomes the child's position and the collider's own centre is left alone, so the
// object itself sits in the middle of its box. T must be a component with an interactionMessage.
template <class T>
T* Box(const std::string& name, Transform& parent, Vector3 center, const SuspectPrefab::Box& box, int layer) {
    GameObject* object = Primitives::Node(name, &parent, center);
    object->layer = layer;
    auto* collider = object->AddComponent<platform::BoxCollider>();
    collider->isTrigger = true;
    collider->size = box.size;
    T* interactable = object->AddComponent<T>();
    interactable->interactionMessage = box.message;
    return interactable;
}

// The mission's radio settings go on first, so that the player, hostage and alive values set
// afterwards are the ones that hold.
Report* RadioReport(Report* report, const SuspectPrefab::Mission& mission, bool alive) {
    if (mission.radio) mission.radio->ApplyTo(*report);
    report->player = mission.player;
    report->hostage = true;
    report->isAlive = alive;
    return report;
}

}  // namespace

platform::AssetError CivilianPrefab::Read(const AssetReader& file, CivilianPrefab& out) {
    CivilianPrefab prefab;
    prefab.assetName = file.file();
    prefab.layer = LayerNames::ReadLayer(file, "layer", LayerNames::Require("Civilian"));
    prefab.hostage_.Check(file.Object("hostage"), &ReadHostage);
    const AssetReader trigger = file.Object("trigger");
    prefab.triggerRadius = trigger.Float("radius", {.min = 0.05, .max = 3.0});
    prefab.triggerHeight = trigger.Float("height", {.min = 0.1, .max = 5.0});
    prefab.soundDistance = file.OptionalObject("sound").FloatOr("maxDistance", prefab.soundDistance, {.min = 1.0, .max = 1000.0});
    // The parts must name their owner under "hAi", which matches the BodyCollider field that
    // BuildInto fills.
    BodyParts::Read(file, "hAi", prefab.body);
    prefab.arrest = SuspectPrefab::ReadBox(file.Object("arrest"));
    prefab.report = SuspectPrefab::ReadBox(file.Object("report"));
    prefab.killReport = SuspectPrefab::ReadBox(file.Object("killReport"));
    platform::AssetError nested;
    const std::string controllerName = file.String("controller");
    // The controller is loaded only while the file is still ok, and its error travels in nested
    // because it comes from another asset.
    if (file.ok()) prefab.controller = platform::AnimatorController::LoadShared(controllerName, nested);
    return file.FinishInto(prefab, out, nested);
}

platform::AssetError CivilianPrefab::Load(std::string_view assetName, CivilianPrefab& out) {
    return Read(platform::Assets::Open(assetName), out);
}

platform::AssetError CivilianPrefab::LoadPlacements(std::string_view assetName, std::vector<Placement>& out) {
    const AssetReader file = platform::Assets::Open(assetName);
    std::vector<Placement> placements;
    const AssetReader list = file.Array("civilians");
    for (int i = 0; i < list.size() && file.ok(); ++i) {
        const AssetReader entry = list.At(i).AsObject();
        Placement p;
        p.name = entry.String("name");
        if (entry.ok() && p.name.empty()) entry.Fail("name", "must not be empty");
        // Names are compared with every earlier entry, so the second of two equal names is the one
        // reported. The outer loop then stops, as it does after any other problem in the file.
        for (const Placement& earlier : placements)
            if (entry.ok() && earlier.name == p.name) entry.Fail("name", "another civilian is named \"" + p.name + "\"");
        p.position = entry.Vector3("position", {.min = -500.0, .max = 500.0});
        p.yaw = entry.FloatOr("yaw", 0.0f, {.min = -360.0, .max = 360.0});
        placements.push_back(std::move(p));
    }
    return file.FinishInto(placements, out);
}

Hostage* CivilianPrefab::Build(const Placement& placement, Transform* weaponHolder,
                               const SuspectPrefab::Mission& mission) const {
    // This batch is opened before the root is created, so it spans the root's creation as well as
    // what BuildInto adds under its own batch.
    platform::ActivationBatch batch(*platform::Engine::Current());
    GameObject* root = Primitives::Node(placement.name, nullptr, placement.position, {0.0f, placement.yaw, 0.0f});
    return BuildInto(*root, weaponHolder, mission);
}

Hostage* CivilianPrefab::BuildInto(GameObject& into, Transform* weaponHolder, const SuspectPrefab::Mission& mission) const {
    platform::ActivationBatch batch(*platform::Engine::Current());
    const int partLayer = LayerNames::Require("BodyPart");
    const int interactLayer = LayerNames::Require("Interactable");

    GameObject* root = &into;
    root->layer = layer;
    Transform& r = root->transform();
    auto* capsule = root->AddComponent<platform::CapsuleCollider>();
    capsule->isTrigger = true;
    capsule->radius = triggerRadius;
    capsule->height = triggerHeight;
    capsule->center = {0.0f, triggerHeight * 0.5f, 0.0f};
    auto* anim = root->AddComponent<platform::Animator>();
    anim->SetController(controller);
    auto* voice = root->AddComponent<platform::AudioSource>();
    voice->playOnAwake = false;
    voice->spatialBlend = 1.0f;
    voice->maxDistance = soundDistance;
    Hostage* hostage = root->AddComponent<Hostage>();
    // The prefab's values go on before the references below, which belong to this one civilian and
    // come from the scene.
    hostage_.ApplyTo(*hostage);
    hostage->anim = anim;
    hostage->audioSource = voice;
    hostage->weaponHolder = weaponHolder;

    const std::vector<Transform*> bones = BodyParts::BuildBones(r, body, layer, partLayer);
    // BuildBones returns one transform per part in the same order, so body[i] describes bones[i].
    // Each part's collider gets a BodyCollider pointing to this Hostage, which is how a hit on a
    // limb leads back to the person.
    for (size_t i = 0; i < body.size(); ++i) {
        auto* owner = bones[i]->gameObject().AddComponent<BodyCollider>();
        owner->swat = body[i].swat;
        owner->hostile = body[i].hostile;
        owner->hostage = body[i].hostage;
        owner->hAi = hostage;
        hostage->bones.emplace_back(bones[i]);
    }

    auto* arrestBox = Box<HostageInteraction>("arrest", r, arrest.center, arrest, interactLayer);
    arrestBox->hostage = hostage;
    arrestBox->player = mission.player;
    hostage->hostageInteraction = arrestBox;
    Report* radio = RadioReport(Box<Report>("report", r, report.center, report, interactLayer), mission, true);
    // With no mission radio to supply a source, the report speaks through the civilian's own
    // voice.
    if (!mission.radio) radio->audioSource = voice;
    // The living civilian's report starts closed, and the Hostage keeps a pointer to it. The
    // arrest box is left as its component sets it.
    radio->canInteract = false;
    hostage->report = radio;

    GameObject* ragdoll = BodyParts::BuildRagdoll(r, body, bones, partLayer);
    // Bone 0 is the body's first part. Read refuses an empty body, so a prefab that loaded has
    // one.
    Transform& hips = *ragdoll->GetComponent<RagdollBones>()->ragdollBones[0];
    // This report is a child of the ragdoll's first bone, so it moves with the fallen body. It can
    // be open from the start because the ragdoll above it is inactive.
    RadioReport(Box<Report>("report", hips, killReport.center, killReport, interactLayer), mission, false)->canInteract = true;
    hostage->ragdoll = ragdoll;
    return hostage;
}

}  // namespace content
