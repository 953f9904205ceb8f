// The arrest hand-off: the weapon goes away for an arrest and comes back after it. The draw
// and the release are scheduled on the player, so they run whatever becomes of the person.
#include "platform/anim/Animator.h"
#include "player/Gun.h"
#include "player/Player.h"

namespace {

void SetOnItem(const Gun* gun, std::string_view flag, bool value) {
    if (!gun) return;
    if (platform::Animator* a = gun->gunAnim.get()) a->SetBool(flag, value);
    if (platform::Animator* a = gun->armsAnim.get()) a->SetBool(flag, value);
}

}  // namespace

void Player::HolsterWeapon() {
    if (aiming) {
        // The move's first step sees the old flag: true means the sights come down.
        StartSequence(AimMotion());
        aiming = !aiming;
    }
    holster = true;
    reloading = false;
    const Gun* gun = currentGun.get();
    if (gun && gun->weaponType != WeaponType::healing) SetOnItem(gun, "unEquip", true);
}

void Player::UnHolsterWeapon() {
    const Gun* gun = currentGun.get();
    SetOnItem(gun, "unEquip", false);
    SetOnItem(gun, "equip", true);
    Invoke("holsterFalse", gun ? gun->equipDuration : 0.0f);
}

void Player::holsterFalse() {
    SetOnItem(currentGun.get(), "equip", false);
    holster = false;
}

void Player::ArrestFalse() { arresting = false; }

void Player::ScheduleArrestHandOff() {
    Invoke("UnHolster", kArrestDrawDelay);
    Invoke("ArrestFalse", kArrestReleaseDelay);
}
