#include "player/Gun.h"

#include "foundation/Weapon.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"

Gun::~Gun() = default;

void Gun::Start() {
    // A weapon that is never drawn never fills its magazines: this runs at its first activation.
    shotGunTotalAmmo = magazineSize * noOfmags;
    shotGunHoldAmmo = magazineSize;
    for (int i = 0; i < noOfmags; ++i) mags.push_back(magazineSize);
    // The sway starts from the weapon's rest pose and settles towards identity plus sway.
    newWeaponRotation = transform().localEulerAngles();
}

void Gun::OnEnable() {
    // Drawing the syringe is using it: its injection animation starts as soon as it is in hand.
    if (weaponType != WeaponType::healing) return;
    SetUse();
    // The controllers sit on the item's own children, which are switched on after it and start
    // over from their defaults when they are; so "use" is set once more when the draw is done.
    StartSequence(SetUseOnceDrawn());
}

void Gun::SetUse() {
    if (armsAnim) armsAnim->SetBool("use", true);
    if (gunAnim) gunAnim->SetBool("use", true);
}

platform::Sequence Gun::SetUseOnceDrawn() {
    co_await platform::NextFrame{};
    SetUse();
}
