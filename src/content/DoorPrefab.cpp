#include "content/DoorPrefab.h"

#include <cmath>
#include <utility>

#include "content/ContentResolver.h"
#include "content/LayerNames.h"
#include "content/Primitives.h"
#include "foundation/Tags.h"
#include "interaction/DoorOpen.h"
#include "interaction/DoorPeek.h"
#include "interaction/UDC.h"
#include "platform/assets/Assets.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshLink.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "player/Player.h"
#include "squad/AIManager.h"
#include "squad/EntryController.h"
#include "squad/PositionHolder.h"

namespace content {

namespace {

using platform::AssetReader;
using platform::GameObject;
using platform::Transform;
using platform::Vector3;

void ReadDoor(const AssetReader& o, DoorMain& door) { DoorMain::Fields().Read(o, door, &ContentResolver::Instance()); }
void ReadInteractable(const AssetReader& o, Interactable& target) { Interactable::Fields().Read(o, target); }
void ReadKick(const AssetReader& o, DoorKick& kick) {
    Interactable::Fields().Read(o, static_cast<Interactable&>(kick));
    DoorKick::Fields().Read(o, kick);
}

// What the door's table cannot say: every sound it plays, durations it can divide by, and a
// half-open angle short of the full one.
void CheckDoor(const AssetReader& o) {
    DoorMain door;
    ReadDoor(o, door);
    if (!o.ok()) return;
    if (static_cast<int>(door.clips.size()) < DoorMain::kSoundCount)
        o.Fail("clips", "needs 4 clips: opening, closing, locked, breach");
    const std::pair<const char*, float> durations[] = {
        {"halfOpenDuration", door.halfOpenDuration}, {"openDuration", door.openDuration},
        {"closeDuration", door.closeDuration},       {"aiOpenDuration", door.aiOpenDuration},
        {"aiBreachDuration", door.aiBreachDuration}, {"shotGunOpenDuration", door.shotGunOpenDuration},
    };
    for (const auto& [key, value] : durations)
        if (o.ok() && !(std::isfinite(value) && value > 0.0f)) o.Fail(key, "must be a finite number above 0");
    for (const auto& [key, value] : {std::pair{"halfYRot", door.halfYRot}, std::pair{"fullYRot", door.fullYRot}})
        if (o.ok() && !(value > 0.0f && value <= 90.0f)) o.Fail(key, "must be above 0 and at most 90");
    if (o.ok() && !(door.halfYRot < door.fullYRot)) o.Fail("halfYRot", "must be below fullYRot");
    // The squad's opening moves on by a delayed step half a second after the swing starts; a
    // swing that ends first lets the squad see the door open and the late step skip the entry.
    if (o.ok() && !(door.aiOpenDuration > AIManager::kOpenIncrementDelay))
        o.Fail("aiOpenDuration", "must be above 0.5 s, the squad's step after it opens a door");
}

GameObject* Node(const std::string& name, Transform& parent, Vector3 position = {}, int layer = 0) {
    GameObject* node = Primitives::Node(name, &parent, position);
    node->layer = layer;
    return node;
}

platform::BoxCollider* Trigger(const std::string& name, Transform& parent, Vector3 center, Vector3 size, int layer,
                               std::string_view tag) {
    GameObject* object = Node(name, parent, center, layer);
    object->tag = std::string(tag);
    platform::BoxCollider* box = object->AddComponent<platform::BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    return box;
}

template <class T>
T* Action(platform::BoxCollider& trigger, DoorMain& door, Player& player) {
    T* action = trigger.gameObject().AddComponent<T>();
    action->door = &door;
    action->player = &player;
    return action;
}

// One side's stack-up points; side is +1 for the positive side, -1 for the other.
PositionHolder* Holder(const std::string& name, Transform& frame, float side, DoorMain& door) {
    GameObject* object = Node(name, frame);
    PositionHolder* holder = object->AddComponent<PositionHolder>();
    Transform& t = object->transform();
    platform::Ref<Transform>* slots[] = {&holder->aPosition,  &holder->bPosition,  &holder->cPosition,
                                         &holder->dPosition,  &holder->a1Position, &holder->b1Position};
    for (size_t i = 0; i < DoorPrefab::kSetPoints.size(); ++i) {
        const DoorPrefab::SetPoint& p = DoorPrefab::kSetPoints[i];
        *slots[i] = &Node(p.name, t, {p.along, 0.0f, p.across * side})->transform();
    }
    holder->door = &door;
    return holder;
}

}  // namespace

const platform::FieldTable& DoorPrefab::Leaf::Fields() {
    static const platform::FieldTable table = platform::FieldTable::Of<Leaf>("DoorPrefab leaf")
        .Float("width", &Leaf::width, {.min = 0.3, .max = 3.0, .unit = "m"})
        .Float("height", &Leaf::height, {.min = 0.5, .max = 4.0, .unit = "m"})
        .Float("thickness", &Leaf::thickness, {.min = 0.01, .max = 0.3, .unit = "m"})
        .Color("color", &Leaf::color);
    return table;
}

const platform::FieldTable& DoorPrefab::Sound::Fields() {
    static const platform::FieldTable table = platform::FieldTable::Of<Sound>("DoorPrefab sound")
        .Float("maxDistance", &Sound::maxDistance, {.min = 1.0, .max = 1000.0, .unit = "m"});
    return table;
}

platform::AssetError DoorPrefab::Read(const AssetReader& file, DoorPrefab& out) {
    DoorPrefab prefab;
    prefab.assetName = file.file();
    const AssetReader door = file.Object("door");
    CheckDoor(door);
    prefab.door_.Check(door, &ReadDoor);
    prefab.open_.Check(file.Object("open"), &ReadInteractable);
    prefab.peek_.Check(file.Object("peek"), &ReadInteractable);
    prefab.kick_.Check(file.Object("kick"), &ReadKick);
    const AssetReader udc = file.Object("udc");
    prefab.udc_.Check(udc, &ReadInteractable);
    Interactable hold;
    ReadInteractable(udc, hold);
    // The button fires a Hold object's action only: a press type would leave the camera unusable.
    if (udc.ok() && hold.interactionType != InteractionType::Hold) udc.Fail("interactionType", "must be Hold");
    const AssetReader leafObject = file.Object("leaf");
    Leaf::Fields().Read(leafObject, prefab.leaf);
    // The officers stand on the sets while the door swings: a wider leaf would sweep them.
    for (const SetPoint& p : kSetPoints)
        if (leafObject.ok() && prefab.InSwing(p.along, p.across))
            leafObject.Fail("width", "a leaf " + std::to_string(static_cast<int>(std::lround(prefab.leaf.width * 100.0f))) +
                                         " cm wide sweeps the stack-up point " + p.name);
    Sound::Fields().Read(file.OptionalObject("sound"), prefab.sound);
    return file.FinishInto(prefab, out);
}

platform::AssetError DoorPrefab::Load(std::string_view assetName, DoorPrefab& out) {
    return Read(platform::Assets::Open(assetName), out);
}

DoorPrefab::Placement DoorPrefab::ReadPlacement(const AssetReader& o) {
    Placement p;
    p.name = o.String("name");
    if (o.ok() && p.name.empty()) o.Fail("name", "must not be empty");
    p.position = o.Vector3("position", {.min = -500.0, .max = 500.0});
    p.yaw = o.FloatOr("yaw", 0.0f, {.min = -360.0, .max = 360.0});
    p.doorAxis = static_cast<DoorAxis>(o.EnumOr("doorAxis", {"x", "y", "z"}, static_cast<int>(DoorAxis::z)));
    // The leaf swings about the vertical: a door in a floor or ceiling has no such swing.
    if (o.ok() && p.doorAxis == DoorAxis::y) o.Fail("doorAxis", "must be x or z (the leaf swings about the vertical)");
    p.isLocked = o.BoolOr("isLocked", false);
    return p;
}

bool DoorPrefab::InSwing(float along, float across) const {
    const float fromHinge = along + leaf.width * 0.5f;
    return fromHinge >= -leaf.thickness * 0.5f && fromHinge * fromHinge + across * across <= SwingRadius() * SwingRadius();
}

DoorPrefab::Volume DoorPrefab::SideVolume(bool positiveTag) const {
    // From just past the triggers' faces, and clear of the floor.
    const float sideStart = (leaf.thickness + 2.0f * kProud) * 0.5f + kGap;
    const float across = (sideStart + kSideDepth * 0.5f) * (positiveTag ? -1.0f : 1.0f);
    return {{0.0f, 1.3f, across}, {kSideWidth, 2.4f, kSideDepth}};
}

DoorMain* DoorPrefab::Build(const Placement& placement, Player& player, Transform* udcCamera) const {
    platform::ActivationBatch batch(*platform::Engine::Current());
    const int doorLayer = LayerNames::Require("Door");
    const int volumeLayer = LayerNames::Require("Ignore Raycast");

    GameObject* root = Primitives::Node(placement.name, nullptr, placement.position, {0.0f, placement.yaw, 0.0f});
    platform::AudioSource* source = root->AddComponent<platform::AudioSource>();
    source->playOnAwake = false;
    source->spatialBlend = 1.0f;
    source->maxDistance = sound.maxDistance;
    DoorMain* door = root->AddComponent<DoorMain>();
    door_.ApplyTo(*door);
    door->doorAxis = placement.doorAxis;
    door->isLocked = placement.isLocked;
    door->player = &player;

    // The frame's z runs through the doorway along the door's axis, its x along the leaf.
    const float frameYaw = FrameYaw(placement.doorAxis);
    GameObject* frameObject = Primitives::Node("frame", &root->transform(), {}, {0.0f, frameYaw, 0.0f});
    Transform& frame = frameObject->transform();

    const float half = leaf.width * 0.5f;
    GameObject* hinge = Node("hinge", frame, {-half, 0.0f, 0.0f}, doorLayer);
    door->door = &hinge->transform();
    Transform& h = hinge->transform();
    GameObject* leafObject = Primitives::Box("leaf", &h, {half, leaf.height * 0.5f, 0.0f}, {},
                                             {leaf.width, leaf.height, leaf.thickness}, leaf.color, true);
    leafObject->tag = std::string(Tags::Door);
    leafObject->layer = doorLayer;
    leafObject->AddComponent<platform::NavMeshSource>()->walkable = false;
    if (placement.leafMaterial) leafObject->GetComponent<platform::MeshRenderer>()->sharedMaterial = placement.leafMaterial;

    // The interaction triggers, in the hinge's space (x from 0 at the hinge to the leaf's width).
    const float deep = leaf.thickness + 2.0f * kProud;
    const float lockSide = leaf.width * 0.75f;
    const float lockHalf = leaf.width * 0.25f;
    // They keep a small gap between them and clear of the floor, so that the physics world's
    // trigger pass never finds them touching one another.
    const float gap = kGap;
    const float quarter = leaf.width * 0.5f - gap;
    platform::BoxCollider* peek =
        Trigger("peek", h, {lockSide, 1.05f, 0.0f}, {quarter, 0.7f - gap, deep}, doorLayer, Tags::PeekDoor);
    platform::BoxCollider* open =
        Trigger("open", h, {lockSide, 1.75f, 0.0f}, {quarter, 0.7f - gap, deep}, doorLayer, Tags::Door);
    platform::BoxCollider* kick =
        Trigger("kick", h, {lockHalf, 1.25f, 0.0f}, {quarter, 1.9f - gap, deep}, doorLayer, Tags::Door);
    platform::BoxCollider* udc =
        Trigger("udc", h, {half, 0.16f, 0.0f}, {leaf.width, 0.28f - gap, deep}, doorLayer, Tags::Door);
    open_.ApplyTo(*Action<DoorOpen>(*open, *door, player));
    peek_.ApplyTo(*Action<DoorPeek>(*peek, *door, player));
    DoorKick* kickAction = Action<DoorKick>(*kick, *door, player);
    kick_.ApplyTo(*kickAction);
    UDC* camera = Action<UDC>(*udc, *door, player);
    udc_.ApplyTo(*camera);

    // The device slides under the door on the player's side; the rig's lens sits just through
    // the gap and looks into the room beyond. The player's flag reads true in the "positive"
    // volume, on the frame's -z (see SideVolume): from there the lens looks along +z.
    camera->udcPoint = &Node("udcPoint", frame, {0.0f, 0.02f, -0.15f})->transform();
    camera->udcPoint2 = &Node("udcPoint2", frame, {0.0f, 0.02f, 0.15f})->transform();
    camera->cameraPoint = &Node("cameraPoint", frame, {0.0f, 0.04f, 0.06f})->transform();
    camera->cameraPoint2 = &Node("cameraPoint2", frame, {0.0f, 0.04f, -0.06f})->transform();
    const float throughYaw = placement.yaw + frameYaw;
    camera->y1 = std::fmod(throughYaw + 360.0f, 360.0f);
    camera->y2 = std::fmod(throughYaw + 180.0f, 360.0f);
    GameObject* device = Primitives::Box(placement.name + "Device", nullptr, {}, {}, {0.08f, 0.03f, 0.12f},
                                         {0.1f, 0.1f, 0.1f, 1.0f}, false);
    device->SetActive(false);
    camera->udc = device;
    camera->udcCamera = udcCamera;

    // At floor level, the height of an officer's root: he turns toward it in three dimensions.
    door->lookAtPoint = &Node("lookAtPoint", frame, {0.0f, 0.0f, 0.0f})->transform();
    platform::NavMeshLink* link = Node("doorway", frame)->AddComponent<platform::NavMeshLink>();
    link->startPoint = {0.0f, 0.0f, -0.9f};
    link->endPoint = {0.0f, 0.0f, 0.9f};
    link->width = leaf.width * 0.9f;

    for (const bool positiveTag : {true, false}) {
        const Volume v = SideVolume(positiveTag);
        Trigger(positiveTag ? "positive" : "negative", frame, v.center, v.size, volumeLayer,
                positiveTag ? Tags::Positive : Tags::Negative);
    }

    PositionHolder* negativeSet = Holder("positionHolder1", frame, -1.0f, *door);
    PositionHolder* positiveSet = Holder("positionHolder2", frame, 1.0f, *door);
    negativeSet->Neighbour = positiveSet;
    positiveSet->Neighbour = negativeSet;
    // On a layer of its own, so the squad's command ray meets it and none of the side volumes.
    platform::BoxCollider* entrance = Trigger("entrance", frame, {0.0f, 1.1f, 0.0f}, {leaf.width, 2.2f, 0.6f},
                                              LayerNames::Require("Trigger"), Tags::Entrance);
    EntryController* entry = entrance->gameObject().AddComponent<EntryController>();
    entry->door = root;
    entry->positionHolder1 = negativeSet;
    entry->positionHolder2 = positiveSet;
    return door;
}

}  // namespace content
