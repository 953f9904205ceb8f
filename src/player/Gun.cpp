#include "player/Gun.h"

#include "foundation/Weapon.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"

Gun::~Gun() = default;

void Gun::OnEnable() {
    // The counts are filled the moment the item is first drawn, before anything that draws it
    // (the player's start, a switch) shows them; a weapon never drawn never fills its magazines.
    if (!filled_) Fill();
    // Drawing the syringe is using it: its injection animation starts as soon as it is in hand.
    // Its controllers keep what is set here although they wake after it.
    if (weaponType != WeaponType::healing) return;
    if (armsAnim) armsAnim->SetBool("use", true);
    if (gunAnim) gunAnim->SetBool("use", true);
}

void Gun::Fill() {
    filled_ = true;
    shotGunTotalAmmo = magazineSize * noOfmags;
    shotGunHoldAmmo = magazineSize;
    for (int i = 0; i < noOfmags; ++i) mags.push_back(magazineSize);
    // The sway starts from the weapon's rest pose and settles towards identity plus sway.
    newWeaponRotation = transform().localEulerAngles();
}
