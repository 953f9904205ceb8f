// The keyboard-and-mouse path of the player, run in place of the touch path in the desktop
// control scheme. It reads the game's actions, never keys: the movement actions reach the player
// through the joystick, which reads them itself.
#include "foundation/GameAction.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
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
    if (Input::GetActionDown(GameAction::Fire)) FirePressed();
    // Held, the button fires as the driver's automatic fire does; the press's own round has
    // already taken the trigger for this frame.
    if (Input::GetAction(GameAction::Fire)) AutomaticRound();
    if (Input::GetActionDown(GameAction::PeekLeft) && canPeek) PeekLeftMobile();
    if (Input::GetActionDown(GameAction::PeekRight) && canPeek) PeekRightMobile();
    if (Input::GetActionDown(GameAction::Warn) && !warning) Warn();
}

void Player::PlayerLook() { FirstPersonMotion::MouseLook(*this, aiming ? aimSensitivity : sensitivity, x, y); }
