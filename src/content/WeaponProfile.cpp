#include "content/WeaponProfile.h"

#include <utility>

#include "content/ContentResolver.h"
#include "content/Primitives.h"
#include "foundation/ItemLoader.h"
#include "foundation/Weapon.h"
#include "platform/anim/Animator.h"
#include "platform/assets/Assets.h"
#include "platform/core/Engine.h"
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
    if (gun.noOfmags < 1)
        g.Fail("noOfmags", "must be at least 1 (every round reads the current magazine)");
    else if (gun.weaponRangeMax <= gun.weaponRangeMin)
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
        .Vector3("muzzle", &Model::muzzle, {.unit = "m"});
    return table;
}

platform::AssetError WeaponProfile::Read(const AssetReader& file, WeaponProfile& out) {
    WeaponProfile profile;
    profile.assetName = file.file();
    profile.objectName = file.String("name");
    if (file.ok() && profile.objectName.empty()) file.Fail("name", "must not be empty");

    // The other files this one names; the first of their errors is the one reported.
    platform::AssetError nested;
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
    profile.armsController = ReadController(file, "armsController", nested);
    profile.gunController = ReadController(file, "gunController", nested);

    const AssetReader hip = file.Object("hip");
    profile.hipPosition = hip.Vector3("position", {.min = -2.0, .max = 2.0});
    profile.hipRotation = hip.Vector3Or("rotation", {});
    Model::Fields().Read(file.OptionalObject("model"), profile.model);

    profile.gun_.Check(file.Object("gun"), &ReadGun);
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
    platform::Animator* gunAnimator = model->AddComponent<platform::Animator>();
    gunAnimator->SetController(gunController);

    gun->armsAnim = armsAnimator;
    gun->gunAnim = gunAnimator;
    gun->weaponPivot = &pivot->transform();
    gun->muzzleFlash = flash;
    object->SetActive(false);
    return object;
}

}  // namespace content
