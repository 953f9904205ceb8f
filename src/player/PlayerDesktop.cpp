// The keyboard-and-mouse path of the player, run in place of the touch path in the desktop
// control scheme. It reads the game's actions, never keys: the movement actions reach the player
// through the joystick, which reads them itself.
#include "foundation/GameAction.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Cursor.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "player/Gun.h"
#include "player/FirstPersonMotion.h"
#include "player/Player.h"

using platform::Input;

void Player::Inputs() {
    if (Input::GetActionDown(GameAction::Jump) && !isJumping && !isCrouching) JumpMobile();
    if (Input::GetActionDown(GameAction::Crouch) && canCrouch) CrouchMobile();
    running = Input::GetAction(GameAction::Run);
    const bool grenadeInHand = currentGun && currentGun->weaponType == WeaponType::grenade;
    if (Input::GetActionDown(GameAction::Aim) && canAim && !reloading && !grenadeInHand) AimMobile();
    // While the inventory panel shows, the left button belongs to its buttons.
    if (Input::GetActionDown(GameAction::Fire) && !invActivated) FirePressed();
    // Held, the button fires as the driver's automatic fire does; the press's own round has
    // already taken the trigger for this frame.
    if (Input::GetAction(GameAction::Fire) && !invActivated) AutomaticRound();
    if (Input::GetActionDown(GameAction::PeekLeft) && canPeek) PeekLeftMobile();
    if (Input::GetActionDown(GameAction::PeekRight) && canPeek) PeekRightMobile();
    if (Input::GetActionDown(GameAction::Warn) && !warning) Warn();
    KitInputs(grenadeInHand);
}

// Reloads, the slots, the chemical light, the inventory panel and the grenade throw. While the
// panel shows, the left button belongs to its buttons.
void Player::KitInputs(bool grenadeInHand) {
    if (Input::GetActionDown(GameAction::Fire) && !invActivated && !holster && grenadeInHand) GrenadeThrowStart();
    if (Input::GetActionDown(GameAction::Fire) && !invActivated && reloading) InterruptShellReload();
    if (Input::GetActionDown(GameAction::Reload) && !reloading && !grenadeInHand) MagSwitch();
    if (Input::GetActionDown(GameAction::DropReload) && currentGun && currentGun->realisticReload && !grenadeInHand)
        MagDrop();
    constexpr GameAction kSlots[] = {GameAction::Slot1, GameAction::Slot2, GameAction::Slot3,
                                     GameAction::Slot4, GameAction::Slot5, GameAction::Slot6};
    for (int i = 0; i < 6; ++i)
        if (Input::GetActionDown(kSlots[i])) ChangeWeapon(i);
    if (Input::GetActionDown(GameAction::ChemLight) && canDropCamLight) ChemLightDrop();
    if (Input::GetActionDown(GameAction::Inventory)) InventoryActive();
}

void Player::PlayerLook() {
    if (lookHeld) {
        x = y = swayX = swayY = 0.0f;
        return;
    }
    // The mouse points at the inventory panel while it shows: the view stays where it is.
    if (invActivated) {
        swayX = 0.0f;
        swayY = 0.0f;
        return;
    }
    FirstPersonMotion::MouseLook(*this, aiming ? aimSensitivity : sensitivity, x, y);
}
