// The keyboard-and-mouse path of the player, run in place of the touch path in the desktop
// control scheme. WASD reaches the player through the joystick, which reads the keys itself.
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "player/Gun.h"
#include "player/Player.h"

using platform::Input;
using platform::KeyCode;

void Player::Inputs() {
    if (Input::GetKeyDown(KeyCode::Space) && !isJumping && !isCrouching) JumpMobile();
    if (Input::GetKeyDown(KeyCode::C) && canCrouch) CrouchMobile();
    running = Input::GetKey(KeyCode::LeftShift);
    const bool grenadeInHand = currentGun && currentGun->weaponType == WeaponType::grenade;
    if (Input::GetMouseButtonDown(1) && canAim && !reloading && !grenadeInHand) AimMobile();
    if (Input::GetKeyDown(KeyCode::Q) && canPeek) PeekLeftMobile();
    if (Input::GetKeyDown(KeyCode::E) && canPeek) PeekRightMobile();
    if (Input::GetKeyDown(KeyCode::V) && !warning) Warn();
}

void Player::PlayerLook() {
    const float mouseX = Input::GetAxis("Mouse X");
    const float mouseY = Input::GetAxis("Mouse Y");
    swayX = mouseY;
    swayY = mouseX;
    const float rate = aiming ? aimSensitivity : sensitivity;
    const float dt = platform::Time::deltaTime();
    // Factor by factor, left to right, as the touch look does.
    x = mouseY * rate * dt * sensitivityMultiplier;
    y = mouseX * rate * dt * sensitivityMultiplier;
    xRotation = platform::Mathf::Clamp(xRotation - x, -xClampNegative, xClamp);
    if (viewRoot) viewRoot->SetLocalEulerAngles(platform::Vector3(xRotation, 0.0f, 0.0f));
    transform().SetRotation(transform().rotation() * platform::Quaternion::Euler(0.0f, y, 0.0f));
}
