// The inventory the player starts a mission with, switching between its items, the grenade
// throw, the syringe, the chemical light and the inventory panel.
#include <string_view>

#include "foundation/StartUpInventory.h"
#include "foundation/Weapon.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/input/Cursor.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "player/Gun.h"
#include "player/Player.h"

using platform::Vector3;

namespace {

// Raises or clears the same bool on the gun's model and on the arms, so the two animations stay in
// step. Either animator may be missing and is then skipped.
void SetBoth(Gun& gun, std::string_view name, bool value) {
    if (gun.gunAnim) gun.gunAnim->SetBool(name, value);
    if (gun.armsAnim) gun.armsAnim->SetBool(name, value);
}

// These texts are handed to Invoke for the delayed steps, and each repeats the name of a Player
// method exactly, odd spelling included. Keep the text and the method name together when renaming
// either.
const platform::MessageName kSwitchWeapon{"SwitchWeapon"};
const platform::MessageName kHolsterFalse{"holsterFalse"};
const platform::MessageName kUIMagSwitch{"UIMagSwitch"};
const platform::MessageName kSetGrenadeAnimFlase{"SetGrenadeAnimFlase"};
const platform::MessageName kCamLightTrue{"CamLightTrue"};

}  // namespace

// Fills gunsInInventory in a fixed order: primary, secondary, breaching shotgun, grenades,
// syringe. The position in this list is the index ChangeWeapon takes. With one match for each
// weapon and two grenades, the syringe sits in slot 5; a weapon without a match leaves no gap, so
// the slots after it move down by one.
void Player::StartUpEquipment() {
    const StartUpInventory& loadout =
        startUpInventory ? *startUpInventory : gameObject().engine().Record<StartUpInventory>();

    // The primary weapon is matched by the item's display name...
    for (const platform::Ref<platform::GameObject>& object : allWeapons) {
        const Gun* gun = object ? object->GetComponent<Gun>() : nullptr;
        // There is no break after a match: each gun whose display name fits is added, in the order
        // of allWeapons. An item that also fits the secondary test below is listed a second time.
        if (gun && gun->weapon && loadout.primaryItem == gun->weapon->itemName) gunsInInventory.push_back(object);
    }
    // ...the secondary by the name of the item asset itself.
    for (const platform::Ref<platform::GameObject>& object : allWeapons) {
        const Gun* gun = object ? object->GetComponent<Gun>() : nullptr;
        if (gun && gun->weapon && loadout.secondaryItem == gun->weapon->name) gunsInInventory.push_back(object);
    }
    if (breachingShotgun) gunsInInventory.push_back(breachingShotgun);
    for (const platform::Ref<platform::GameObject>& object : grenades)
        if (object) gunsInInventory.push_back(object);
    if (syringe) gunsInInventory.push_back(syringe);

    // With nothing to carry, currentWeapon and currentGun are left as they were, which is why the
    // other methods test currentGun before using it.
    if (gunsInInventory.empty()) return;
    platform::GameObject* first = gunsInInventory.front().get();
    first->SetActive(true);
    currentWeapon = first;
    currentGun = first->GetComponent<Gun>();
}

// --- switching

void Player::ChangeWeapon(int index) {
    // The whole request is checked before any state changes, so a refused switch leaves the item
    // in hand and both indices as they were.
    if (index < 0 || index >= static_cast<int>(gunsInInventory.size()) || !gunsInInventory[static_cast<size_t>(index)]) {
        platform::Log::Debug("ChangeWeapon: no inventory slot ", index);
        return;
    }
    const Gun* target = gunsInInventory[static_cast<size_t>(index)]->GetComponent<Gun>();
    if (!target) return;
    // An empty grenade slot can't be drawn, and the syringe can be drawn only while the player is
    // bleeding.
    if (target->weaponType == WeaponType::grenade && target->grenadeCount <= 0) return;
    if (target->weaponType == WeaponType::healing && !bleeding) return;
    // The holster flag stays up from here until holsterFalse, so a second request during a switch
    // is dropped, not queued.
    if (reloading || index == currentIndex || holster) return;
    // A grenade on its way out of the hand: the switch would take it with the item.
    if (throwPending) return;

    if (aiming) {
        StartSequence(AimMotion());
        aiming = !aiming;
    }
    holster = true;
    reloading = false;
    if (currentGun && currentGun->weaponType == WeaponType::healing) {
        // The syringe has no holstering animation and is not a place to come back to.
        currentIndex = index;
    } else {
        if (currentGun) SetBoth(*currentGun, "unEquip", true);
        // Remembers the slot to return to for ChangeHeal and CheckGrenadeCount. Going from slot 1
        // to a syringe in slot 5 stores 1 here; leaving the syringe takes the other branch, so
        // lastIndex is still 1 and never names the syringe.
        lastIndex = currentIndex;
        currentIndex = index;
    }
    // The exchange waits for the put-away animation. Until SwitchWeapon runs, currentIndex already
    // names the new slot while currentWeapon and currentGun still mean the old item.
    Invoke(kSwitchWeapon, currentGun ? currentGun->unEquipDuration : 0.0f);
}

// Second half of a switch, run by ChangeWeapon's delayed call: it hides the old item, shows the
// one at currentIndex and books the display refresh and the end of the switch.
void Player::SwitchWeapon() {
    // A shell gun put away mid-pump would otherwise never be allowed to reload again.
    CancelInvoke("PlayReloadAnim");
    CancelInvoke("CanReloadTrue");
    canReload = true;

    if (currentWeapon) currentWeapon->SetActive(false);
    if (currentIndex < 0 || currentIndex >= static_cast<int>(gunsInInventory.size())) {
        platform::Log::Debug("SwitchWeapon: no inventory slot ", currentIndex);
        return;
    }
    platform::GameObject* next = gunsInInventory[static_cast<size_t>(currentIndex)].get();
    if (!next) return;
    next->SetActive(true);
    currentWeapon = next;
    currentGun = next->GetComponent<Gun>();
    // UIMagSwitch reads currentGun, so it is booked after currentGun has been replaced.
    Invoke(kUIMagSwitch, 0.2f);
    // The player counts as switching until the new item's draw time is over; reloads, throws and
    // further switches are refused until then.
    Invoke(kHolsterFalse, currentGun ? currentGun->equipDuration : 0.0f);
}

// Closes the switch that ChangeWeapon opened: the draw flag goes down on both animators and the
// item becomes usable.
void Player::holsterFalse() {
    if (currentGun) SetBoth(*currentGun, "equip", false);
    holster = false;
}

// Toggles the panel. The panel and the play buttons are shown in turn, and invActivated flips
// after both are set, so below it already holds the new state.
void Player::InventoryActive() {
    if (invActivated) {
        if (inventoryHolder) inventoryHolder->SetActive(false);
        if (playButtons) playButtons->SetActive(true);
    } else {
        if (inventoryHolder) inventoryHolder->SetActive(true);
        if (playButtons) playButtons->SetActive(false);
    }
    invActivated = !invActivated;
    // On the desktop the cursor is free to pick an item while the panel shows, and captured
    // again after if it was before.
    if (platform::Input::controlScheme() != platform::ControlScheme::Desktop) return;
    if (invActivated) {
        // The lock state is saved before it is overwritten, so closing the panel doesn't capture a
        // cursor that was free when it opened.
        cursorLockedBeforePanel_ = platform::Cursor::lockState == platform::CursorLockMode::Locked;
        platform::Cursor::lockState = platform::CursorLockMode::None;
        platform::Cursor::visible = true;
    } else if (cursorLockedBeforePanel_) {
        platform::Cursor::lockState = platform::CursorLockMode::Locked;
        platform::Cursor::visible = false;
    }
}

// --- grenades

void Player::GrenadeThrowStart() {
    if (holster || throwPending || !currentGun) return;
    Gun& gun = *currentGun;
    if (gun.weaponType != WeaponType::grenade || gun.grenadeCount <= 0) return;
    // The grenade is counted off when the throw starts, not when it leaves the hand. With one left
    // the count is 0 during the animation, and throwPending keeps a second throw from starting.
    gun.grenadeCount -= 1;
    throwPending = true;
    if (gun.armsAnim) gun.armsAnim->SetBool("throw", true);
    if (gun.gunAnim) gun.gunAnim->SetBool("throw", true);
    // The bool would stay set on both animators, so it is lowered again after 0.1 s.
    Invoke(kSetGrenadeAnimFlase, 0.1f);
}

void Player::SetGrenadeAnimFlase() {
    if (!currentGun) return;
    if (currentGun->armsAnim) currentGun->armsAnim->SetBool("throw", false);
    if (currentGun->gunAnim) currentGun->gunAnim->SetBool("throw", false);
}

// Hides the grenade model held in the hand; GrenadeSetTrue shows it again. Neither touches the
// count or the thrown copy.
void Player::GrenadeSetFalse() {
    if (currentGun && currentGun->currentGrenade) currentGun->currentGrenade->SetActive(false);
}

void Player::GrenadeSetTrue() {
    if (currentGun && currentGun->currentGrenade) currentGun->currentGrenade->SetActive(true);
}

// Leaves an empty grenade slot for the previous item. ChangeWeapon refuses while throwPending is
// set, so this has an effect only once ThrowGrenade has run.
void Player::CheckGrenadeCount() {
    if (currentGun && currentGun->weaponType == WeaponType::grenade && currentGun->grenadeCount <= 0)
        ChangeWeapon(lastIndex);
}

void Player::ThrowGrenade() {
    // Cleared before the checks below, so a throw that can't produce a grenade still lets the
    // player switch items afterwards.
    throwPending = false;
    if (!currentGun) return;
    const Gun& gun = *currentGun;
    if (!gun.grenade || !gun.point || !worldCamera) {
        platform::Log::Debug("ThrowGrenade: the item in hand has no grenade, throw point or camera");
        return;
    }
    const Vector3 from = gun.point->position();
    platform::GameObject* thrown = platform::Instantiate(*gun.grenade, from, worldCamera->rotation());
    platform::Rigidbody* body = thrown ? thrown->GetComponent<platform::Rigidbody>() : nullptr;
    if (!body) return;

    // Towards whatever lies under the centre of the view, or along the view into the open.
    const Vector3 forward = worldCamera->forward();
    platform::RaycastHit hit;
    Vector3 direction = forward;
    if (platform::Physics::Raycast(worldCamera->position(), forward, hit, 500.0f)) {
        // The ray starts at the camera but the grenade starts at the throw point, so the direction
        // is taken anew from there. With the point at (0.3, -0.2, 0.5) and a hit at (0, 0, 10), it
        // is (-0.3, 0.2, 9.5) before normalizing.
        const Vector3 towards = hit.point - from;
        // A hit practically on the throw point gives no usable direction; the forward push is then
        // zero and the upward one alone remains.
        direction = towards.magnitude() > 1e-5f ? towards.normalized() : Vector3::zero();
    }
    // The upward push is added after the direction is normalized and follows the player's up axis,
    // not the camera's.
    body->AddForce(direction * gun.throwForce + transform().up() * gun.throwUpwardForce, platform::ForceMode::Impulse);
}

// --- the syringe

void Player::ChangeHeal() { ChangeWeapon(lastIndex); }

void Player::SyringrAnimFalse() {
    if (currentGun) SetBoth(*currentGun, "use", false);
}

// --- sounds, the chemical light

void Player::PlayEquipSound() {
    // The clip is that of currentGun, which SwitchWeapon replaces: before that step the old item's
    // sounds play, after it the new one's.
    if (gunAudioSource && currentGun && currentGun->equipClip)
        gunAudioSource->PlayOneShot(currentGun->equipClip, currentGun->equipVolume);
}

void Player::PlayUnEquipSound() {
    if (gunAudioSource && currentGun && currentGun->unEquipClip)
        gunAudioSource->PlayOneShot(currentGun->unEquipClip, currentGun->unEquipVolume);
}

// The flag spaces the drops: a call within half a second of the last drop does nothing, until
// CamLightTrue raises the flag again.
void Player::ChemLightDrop() {
    if (!canDropCamLight) return;
    canDropCamLight = false;
    if (camLight) platform::Instantiate(*camLight, transform().position(), camLight->rotation);
    Invoke(kCamLightTrue, 0.5f);
}

void Player::CamLightTrue() { canDropCamLight = true; }
