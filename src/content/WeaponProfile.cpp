#include "content/WeaponProfile.h"

#include "content/GrenadePrefab.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

#include "content/ContentResolver.h"
#include "content/GrenadePrefab.h"
#include "content/Primitives.h"
#include "foundation/ItemLoader.h"
#include "foundation/Weapon.h"
#include "platform/anim/Animator.h"
#include "platform/assets/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefab.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "player/MagParenting.h"
#include "player/ReloadFalseScript.h"
#include "player/Gun.h"

namespace content {

namespace {

using platform::AssetReader;
using platform::Vector3;

// Every editor value of a Gun, keyed by the field's own name. Fields the asset leaves out keep
// the Gun's defaults. Scene references (models, flash, controllers, the item) are set by Build.
// Beyond each field's own bounds: every round reads the current magazine, the falloff divides
// by the span of the ranges, the trigger's and the burst's waits must pass, and automatic fire
// only ever takes rounds from a magazine.
void ReadGun(const AssetReader& g, Gun& gun) {
    Gun::Fields().Read(g, gun, &ContentResolver::Instance());
    if (!g.ok()) return;
    if (gun.noOfmags < 1) return g.Fail("noOfmags", "must be at least 1 (every round reads the current magazine)");
    // Nothing fires a grenade or the syringe: their fire fields are not read.
    if (gun.weaponType != WeaponType::gun) return;
    if (gun.weaponRangeMax <= gun.weaponRangeMin)
        g.Fail("weaponRangeMax", "must be above weaponRangeMin");
    else if (gun.timeBetweenShots <= 0.0f)
        g.Fail("timeBetweenShots", "must be above 0");
    else if (gun.timeBetweenNextShot <= 0.0f)
        g.Fail("timeBetweenNextShot", "must be above 0");
    else if (!gun.realisticReload && gun.allowdToShoot)
        g.Fail("allowdToShoot", "must be false for a shell-fed gun (realisticReload false)");
}

platform::AnimatorControllerPtr ReadController(const AssetReader& file, std::string_view key,
                                               platform::AssetError& nested) {
    const std::string name = file.String(key);
    if (!file.ok() || nested.failed()) return nullptr;
    return platform::AnimatorController::LoadShared(name, nested);
}

}  // namespace

const platform::FieldTable& WeaponProfile::Model::Fields() {
    static const platform::FieldTable table = platform::FieldTable::Of<Model>("WeaponProfile model")
        .Vector3("size", &Model::size, {.min = 0.001, .max = 5.0, .unit = "m"})
        .Color("color", &Model::color)
        .Vector3("armsSize", &Model::armsSize, {.min = 0.001, .max = 5.0, .unit = "m"})
        .Color("armsColor", &Model::armsColor)
        .Vector3("muzzle", &Model::muzzle, {.unit = "m"})
        .Vector3("magazine", &Model::magazine, {.min = 0.0, .max = 1.0, .unit = "m"})
        .Vector3("magazinePosition", &Model::magazinePosition, {.min = -1.0, .max = 1.0, .unit = "m"})
        .Vector3("leftHand", &Model::leftHand, {.min = -1.0, .max = 1.0, .unit = "m"})
        .Float("thrownRadius", &Model::thrownRadius, {.min = 0.01, .max = 0.5, .unit = "m"})
        .Float("thrownMass", &Model::thrownMass, {.min = 0.01, .max = 10.0, .unit = "kg"})
        .Enum("thrown", &Model::thrown, {"ball", "SmokeGrenade", "FlashGrenade"});
    return table;
}

namespace {

// How late each round of a pull may come: a delayed call runs at the first frame after it is due.
constexpr float kLatestFrame = 1.0f / 30.0f;

// The controller's events that play a sound part ("ReloadPart3Parent" is part 3 of the empty
// reload's), each checked against the parts the gun has.
void CheckSoundParts(const platform::AnimatorController& controller, const AssetReader& file, std::string_view key,
                     const Gun& gun) {
    for (const platform::AnimatorController::Layer& layer : controller.layers)
        for (const platform::AnimatorController::State& state : layer.states)
            for (const platform::AnimatorController::Event& event : state.events) {
                int part = 0;
                const bool quick = std::sscanf(event.call.c_str(), "QuickReloadPart%dParent", &part) == 1;
                if (!quick && std::sscanf(event.call.c_str(), "ReloadPart%dParent", &part) != 1) continue;
                const size_t parts = quick ? gun.reloadClips.size() : gun.emptyReloadClips.size();
                if (part >= 1 && static_cast<size_t>(part) <= parts) continue;
                file.Fail(key, "state \"" + state.name + "\" raises " + event.call + " but the gun has " +
                                   std::to_string(parts) + (quick ? " reloadParts" : " emptyReloadParts"));
                return;
            }
}

// What the game's rules need of an item's counts and times.
void CheckGun(const AssetReader& g, const Gun& gun) {
    if (!g.ok()) return;
    if (gun.realisticReload && gun.magazineSize < 1) return g.Fail("magazineSize", "a magazine-fed item needs at least 1");
    if (gun.weaponType == WeaponType::gun && gun.realisticReload && gun.noOfmags < 2)
        return g.Fail("noOfmags", "a magazine-fed gun carries at least 2, or it could never reload");
    if (gun.weaponType == WeaponType::gun && !gun.realisticReload && !gun.shotgunMode)
        return g.Fail("shotgunMode", "a shell-fed gun sets it, so the start-up display shows its shells");
    const float pull = static_cast<float>(std::max(gun.bulletsPerShot - 1, 0)) * (gun.timeBetweenShots + kLatestFrame);
    if (gun.weaponType == WeaponType::gun && pull >= gun.unEquipDuration)
        g.Fail("unEquipDuration", "must outlast a pull's rounds (" + std::to_string(pull) +
                                      " s), or the last of them would land on the next item");
}

}  // namespace

platform::AssetError WeaponProfile::Read(const AssetReader& file, WeaponProfile& out) {
    WeaponProfile profile;
    profile.assetName = file.file();
    profile.objectName = file.String("name");
    if (file.ok() && profile.objectName.empty()) file.Fail("name", "must not be empty");

    const AssetReader gunObject = file.Object("gun");
    Gun probe;
    ReadGun(gunObject, probe);
    CheckGun(gunObject, probe);
    profile.kind = probe.weaponType;

    // The other files this one names; the first of their errors is the one reported. Only a
    // gun is a Weapon record the loadout names; grenades and the syringe are other kinds.
    platform::AssetError nested;
    if (profile.kind == WeaponType::gun) {
        const std::string itemName = file.String("item");
        if (file.ok()) {
            std::unique_ptr<Item> item;
            nested = ItemLoader::Load(itemName, item);
            if (nested.ok()) {
                if (auto* weapon = dynamic_cast<Weapon*>(item.get())) {
                    item.release();
                    profile.weapon = std::shared_ptr<const Weapon>(weapon);
                } else {
                    file.Fail("item", "must name a Weapon record, \"" + itemName + "\" is another kind of item");
                }
            }
        }
    }
    profile.armsController = ReadController(file, "armsController", nested);
    profile.gunController = ReadController(file, "gunController", nested);
    if (file.ok() && nested.ok()) {
        CheckSoundParts(*profile.armsController, file, "armsController", probe);
        CheckSoundParts(*profile.gunController, file, "gunController", probe);
    }

    const AssetReader hip = file.Object("hip");
    profile.hipPosition = hip.Vector3("position", {.min = -2.0, .max = 2.0});
    profile.hipRotation = hip.Vector3Or("rotation", {});
    Model::Fields().Read(file.OptionalObject("model"), profile.model);

    profile.gun_.Check(gunObject, &ReadGun);
    profile.noOfmags = probe.noOfmags;
    return file.FinishInto(profile, out, nested);
}

platform::AssetError WeaponProfile::Load(std::string_view assetName, WeaponProfile& out) {
    return Read(platform::Assets::Open(assetName), out);
}

void WeaponProfile::ApplyTo(Gun& gun) const {
    gun_.ApplyTo(gun);
    gun.weapon = weapon;
}

platform::GameObject* WeaponProfile::Build(platform::Transform& parent) const {
    platform::GameObject* object = Primitives::Node(objectName, &parent, hipPosition, hipRotation);
    object->layer = parent.gameObject().layer;
    Gun* gun = object->AddComponent<Gun>();
    ApplyTo(*gun);

    // weaponPivot carries the model, so the landing dip lowers it without touching the sway.
    platform::GameObject* pivot = Primitives::Node("weaponPivot", &object->transform());
    platform::GameObject* model =
        Primitives::Box("model", &pivot->transform(), {}, {}, this->model.size, this->model.color, false);
    platform::GameObject* arms = Primitives::Box("arms", &pivot->transform(), {0.0f, -0.06f, -0.12f}, {},
                                                 this->model.armsSize, this->model.armsColor, false);
    platform::GameObject* flash = Primitives::Box("muzzleFlash", &pivot->transform(), this->model.muzzle, {},
                                                  {0.05f, 0.05f, 0.05f}, {1.0f, 0.85f, 0.3f, 1.0f}, false);
    flash->SetActive(false);
    for (platform::GameObject* part : {pivot, model, arms, flash}) part->layer = object->layer;

    platform::Animator* armsAnimator = arms->AddComponent<platform::Animator>();
    armsAnimator->SetController(armsController);
    // The arms' clips raise the player's events; the relay beside their animator hands them on.
    arms->AddComponent<ReloadFalseScript>();
    platform::Animator* gunAnimator = model->AddComponent<platform::Animator>();
    gunAnimator->SetController(gunController);

    gun->armsAnim = armsAnimator;
    gun->gunAnim = gunAnimator;
    gun->weaponPivot = &pivot->transform();
    gun->muzzleFlash = flash;
    if (kind == WeaponType::gun && gun->realisticReload) BuildMagazine(*model, *arms);
    if (kind == WeaponType::grenade) {
        platform::GameObject* inHand = Primitives::Box("grenadeInHand", &pivot->transform(), this->model.muzzle, {},
                                                       Vector3::one() * (this->model.thrownRadius * 2.0f),
                                                       this->model.color, false);
        inHand->layer = object->layer;
        gun->currentGrenade = inHand;
        gun->point = &Primitives::Node("throwPoint", &pivot->transform(), this->model.muzzle)->transform();
        switch (this->model.thrown) {
            case Model::Thrown::flashGrenade: gun->grenade = &GrenadePrefab::Shared(GrenadeType::flash); break;
            case Model::Thrown::smokeGrenade: gun->grenade = &GrenadePrefab::Shared(GrenadeType::smoke); break;
            case Model::Thrown::ball: gun->grenade = Thrown(); break;
        }
    }
    object->SetActive(false);
    return object;
}

// The detachable magazine under the weapon model, the left hand that takes it during a reload,
// and the hand-over the weapon model's clips call.
void WeaponProfile::BuildMagazine(platform::GameObject& model, platform::GameObject& arms) const {
    platform::GameObject* mag = Primitives::Box("magazine", &model.transform(), this->model.magazinePosition, {},
                                                this->model.magazine, this->model.color, false);
    platform::GameObject* hand = Primitives::Node("leftHand", &arms.transform(), this->model.leftHand);
    mag->layer = hand->layer = model.layer;
    MagParenting* parenting = model.AddComponent<MagParenting>();
    parenting->gun = &model;
    parenting->leftHand = hand;
    parenting->mag = mag;
    parenting->magPosition = this->model.magazinePosition;
    parenting->magPositionLeftparent = {};
}

// The grenade that leaves the hand: a small ball with a rigid body. One template per profile,
// kept for the run, as a clone's Gun points at it.
const platform::Prefab* WeaponProfile::Thrown() const {
    static std::map<std::string, std::unique_ptr<platform::Prefab>> templates;
    std::unique_ptr<platform::Prefab>& slot = templates[assetName];
    if (!slot) slot = std::make_unique<platform::Prefab>();
    const float radius = model.thrownRadius;
    const float mass = model.thrownMass;
    const platform::Color color = model.color;
    slot->name = objectName + " (thrown)";
    slot->build = [radius, mass, color](platform::GameObject& root) {
        // The body keeps a unit scale, so its tumbling never reads as a change of size; only the
        // drawn ball under it is scaled.
        platform::GameObject* ball = Primitives::Node("Ball", &root.transform());
        ball->transform().localScale = Vector3::one() * (radius * 2.0f);
        Primitives::Draw(*ball, Primitives::Sphere(), color);
        root.AddComponent<platform::SphereCollider>()->radius = radius;
        root.AddComponent<platform::Rigidbody>()->mass = mass;
    };
    return slot.get();
}

}  // namespace content
