#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/AnimatorController.h"
#include "platform/assets/AssetError.h"
#include "platform/assets/AssetReader.h"
#include "platform/assets/CheckedFields.h"
#include "platform/assets/FieldTable.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "foundation/WeaponType.h"

namespace platform {
class GameObject;
class Prefab;
class Transform;
}  // namespace platform
class Gun;
class Weapon;

namespace content {

// One carried item as assets/weapons/<name>.json describes it: the Gun's editor values under
// "gun" (keys named as the Gun's fields), the item record it is, the controllers of the arms
// and of the weapon model, its hip pose under the player's weapon pivots and its placeholder
// model. Load checks everything; Build then makes the weapon object from the checked values.
class WeaponProfile {
public:
    struct Model {
        static const platform::FieldTable& Fields();
        platform::Vector3 size{0.06f, 0.08f, 0.6f};       // the weapon's box
        platform::Color color{0.15f, 0.15f, 0.16f, 1.0f};
        platform::Vector3 armsSize{0.3f, 0.1f, 0.45f};    // the forearms holding it
        platform::Color armsColor{0.1f, 0.12f, 0.2f, 1.0f};
        platform::Vector3 muzzle{0.0f, 0.0f, 0.32f};      // the flash, ahead of the barrel; a grenade's hand
        platform::Vector3 magazine{0.04f, 0.14f, 0.06f};  // the detachable magazine of a magazine-fed gun
        platform::Vector3 magazinePosition{0.0f, -0.1f, 0.06f};
        platform::Vector3 leftHand{-0.12f, -0.05f, 0.1f};  // where the left hand takes it, under the arms
        float thrownRadius = 0.04f;                        // a grenade as it flies
        float thrownMass = 0.4f;
        // What a throw clones: the mission's flash or smoke template, or a plain ball of the
        // radius and mass above (for rigs without grenade templates).
        enum class Thrown : int32_t { ball = 0, smokeGrenade = 1, flashGrenade = 2 };
        Thrown thrown = Thrown::ball;
    };

    std::string assetName;
    std::string objectName;                      // the weapon object's name ("M4")
    std::shared_ptr<const Weapon> weapon;        // its item record (guns only), matched against the loadout
    WeaponType kind = WeaponType::gun;
    int noOfmags = 0;                            // magazines carried at start, for the display's slots
    platform::AnimatorControllerPtr armsController;
    platform::AnimatorControllerPtr gunController;
    platform::Vector3 hipPosition;               // local pose of the weapon object at the hip
    platform::Vector3 hipRotation;
    Model model;

    // Reads assets/<assetName>; on failure out is left as it was and the error is the one line.
    static platform::AssetError Load(std::string_view assetName, WeaponProfile& out);
    static platform::AssetError Read(const platform::AssetReader& file, WeaponProfile& out);

    // The weapon object under parent, built inactive: a carried item waits until it is drawn.
    platform::GameObject* Build(platform::Transform& parent) const;
    // Writes the checked editor values into a Gun (Build does it for the one it makes).
    void ApplyTo(Gun& gun) const;

private:
    void BuildMagazine(platform::GameObject& model, platform::GameObject& arms) const;
    const platform::Prefab* Thrown() const;

    platform::CheckedFields<Gun> gun_;  // the checked "gun" object
};

}  // namespace content
