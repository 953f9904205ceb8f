#pragma once

#include <vector>

#include "foundation/PlayerMoveStatus.h"
#include "platform/assets/FieldTable.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace platform {
class Animator;
class AudioSource;
class Camera;
class CharacterController;
class FloatingJoystick;
class GameObject;
class Image;
class Transform;
}  // namespace platform
class Gun;
struct StartUpInventory;

// The body the player walks the lobby with: the mission player cut down to walking (no
// running, crouching, jumping, peeking, shooting or reloading), with the same look, walk,
// weapon sway and bob, head bob, footsteps and fade-in (FirstPersonMotion), holding the chosen
// primary weapon. Looking at a station reveals its button: "positive" the customisation's,
// "negative" the map selection's; looking at nothing hides both.
//
// On a desktop the mouse looks at `sensitivity` and the movement keys walk while the cursor is
// captured; a left click then presses the button of the station in view, as the interact action
// does in either scheme.
class PlayerLobby : public platform::Component {
public:
    PLATFORM_FIELDS

    // --- "PlayerMovement"
    float walkSpeed = 2.0f;
    float stickToGroundForce = 5.0f;
    float gravityMultiplier = 2.5f;
    float speedMultiplier = 0.5f;
    float speed = 0.0f;
    float horizontal = 0.0f;
    float vertical = 0.0f;
    platform::Vector2 inputVector;
    platform::Vector3 moveDirection;
    bool isWalking = true;                         // never cleared here
    platform::Ref<platform::FloatingJoystick> joyStick;
    platform::Ref<platform::Animator> legsAnim;
    platform::Ref<platform::AudioSource> footStepAudioSource;
    std::vector<platform::AudioClipPtr> footStepClips;
    float timeBetweenWalkSound = 0.0f;
    float walkSound = 0.0f;
    bool canPlayFootStepAudio = true;

    // --- "Timers"
    float fallingTimer = 0.0f;                     // airborne time x 10, never reset
    float controllerHeight = 0.0f;
    platform::Ref<platform::CharacterController> characterController;
    PlayerMoveStatus movementStatus = PlayerMoveStatus::NotMoving;
    PlayerMoveStatus currentStatus = PlayerMoveStatus::NotMoving;   // carried: no transitions here

    // --- "PlayerLook"
    platform::Ref<platform::Camera> cam;
    float xClamp = 0.0f;
    float xClampNegative = 0.0f;
    float sensitivity = 0.0f;
    float sensitivityMultiplier = 50.0f;
    float xRotation = 0.0f;
    int rightFingerId = -1;                        // the look finger, -1 when none
    float halfScreenWidth = 0.0f;
    platform::Vector2 lookInput;
    platform::Vector3 currentMousePosition;
    platform::Vector3 lastMousePosition;
    float swayX = 0.0f;
    float swayY = 0.0f;

    // --- "Basic Inventory"
    const StartUpInventory* startUpInventory = nullptr;   // null takes the run's loadout
    std::vector<platform::Ref<platform::GameObject>> allWeapons;
    platform::Ref<platform::GameObject> currentWeapon;    // none when no weapon is the chosen one
    platform::Ref<Gun> currentGun;

    // --- stations
    float interactionDistance = 0.0f;
    uint32_t mask = 0;                                     // the stations' layer alone
    platform::Ref<platform::GameObject> customizeButton;
    platform::Ref<platform::GameObject> mapSelectionButton;

    // --- "HeadBob"
    float walkHeadBobSpeed = 0.0f;
    float runHeadBobSpeed = 0.0f;
    float idleHeadBobSpeed = 0.0f;
    float crouchHeadBobSpeed = 0.0f;
    float idleHeadBobintensity = 0.0f;
    float walkHeadBobIntensity = 0.0f;
    float crouchHeadBobIntensity = 0.0f;
    float runHeadBobIntensity = 0.0f;
    float headBobSmooth = 0.0f;
    platform::AnimationCurve headBobX;
    platform::AnimationCurve headBobY;
    platform::Vector3 headbobVelocity;
    float headbobMultiplier = 0.0f;
    float headbobIntensity = 0.0f;
    float hCurrentTimeX = 0.0f;
    float hCurrentTimeY = 0.0f;
    float hXPos = 0.0f;
    float hYPos = 0.0f;
    platform::Vector3 newHeadJumpRotation;
    platform::Vector3 newHeadJumpRotationVelocity;
    platform::Vector3 targetHeadJumpRotation;
    platform::Vector3 targetHeadJumpRotationVelocity;
    float headJumpSwayClamp = 0.0f;
    float headJumpSwayReset = 0.0f;
    float headJumpSwaySmooth = 0.0f;

    // --- "Pivots"
    platform::Ref<platform::Transform> viewRoot;
    platform::Ref<platform::Transform> cameraHolder;
    platform::Ref<platform::Transform> bobPivot;

    // --- "WeaponBob"
    float currentTimeX = 0.0f;
    float currentTimeY = 0.0f;
    float xPos = 0.0f;
    float yPos = 0.0f;
    platform::Vector3 bobVelocity;
    float bobMultiplier = 0.0f;
    float bobIntensity = 0.0f;

    // --- "Effects"
    platform::Ref<platform::Image> image;          // the full-screen image of the fade-in
    float m_FadeSpeed = 1.0f;
    float m_CurrentFadeSpeed = 1.0f;

    void Start() override;
    void Update() override;

    // --- the frame's parts, in driver order
    void Movement();
    void StatusUpdate();
    void PlayerFootSteps();
    void Stations();
    // The desktop path's mouse look.
    void DesktopLook();
    // A left click (desktop) or the interact action presses the button of the station in view.
    void PressStationButton();

private:
    void HoldChosenWeapon();
    bool CursorFree() const;

    platform::Vector2 lookFingerStart_;
    float mouseX_ = 0.0f;                          // this frame's mouse look, pitch and yaw
    float mouseY_ = 0.0f;
    platform::Ref<platform::GameObject> stationInView_;   // the button of the station under the ray
};
