#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/PlayerMoveStatus.h"
#include "platform/assets/FieldTable.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/packages/ShakeParameters.h"
#include "platform/render/PostProcessProfile.h"

namespace platform {
class Animator;
class AudioSource;
class BoxCollider;
class Camera;
class CharacterController;
class FloatingJoystick;
class GameObject;
class Image;
class PostProcessVolume;
class Prefab;
struct RaycastHit;
class Rigidbody;
class Text;
class Transform;
struct Touch;
}  // namespace platform
class Gun;
class HandleInteraction;
class Healing;
struct StartUpInventory;

// The player's body in a mission: a first-person character that walks, runs, crouches,
// jumps, peeks round corners and looks around, holds the weapons of its inventory, and has
// health and stamina. It is also the hub others act on: doors, arrests, suspects and bombs
// reach the player only through the operations and flags below.
//
// The camera rig is a chain of pivots under the body, one per kind of motion, so the motions
// add up: viewRoot (pitch, eye height), cameraRoot (peek side-step), peekPivot (peek roll),
// cameraHolder (head bob, airborne tilt), fallPivot (landing dip), kickPivot (door-kick weapon
// lift), runPivot (sprint pose), aimPivot (sights), shootPivot, recoilPivot, bobPivot, and the
// camera itself. The code only sets each pivot's local pose.
//
// The class is spread over several source files: Player.cpp (creation, start, the frame),
// PlayerMovement.cpp (touch input, look, movement, status), PlayerSequences.cpp (stance,
// footsteps, fade), PlayerAim.cpp (aiming, sway, bob), PlayerVitals.cpp (health, damage,
// kick moves, shout), PlayerInventory.cpp (start-up equipment), PlayerDesktop.cpp (the
// keyboard-and-mouse path, Inputs and PlayerLook) and PlayerFiring.cpp (the trigger, the shot's
// ray and its hits, recoil and the shot kick).
class Player : public platform::Component {
public:
    PLATFORM_MESSAGES
    PLATFORM_FIELDS

    // --- ungrouped
    bool usingUDC = false;                         // the under-door camera is in use
    platform::ShakeParameters shakeParams;         // shake on taking damage
    platform::ShakeParameters grenadeShakeParams;  // read by the flash grenade
    platform::ShakeParameters kickShake;           // shake of a door kick
    platform::Vector3 impactPoint;
    platform::Ref<platform::FloatingJoystick> joyStick;
    float penetrationAmount = 0.0f;
    float penetrationDistance = 0.0f;
    std::vector<platform::AudioClipPtr> warnClips;  // shouts
    float warnAudioSpread = 0.0f;
    bool warning = false;                          // a shout is sounding
    float udcY = 0.0f;
    const platform::Prefab* camLight = nullptr;    // the chemical light
    bool canDropCamLight = true;
    platform::Quaternion cameraRotation;           // view rotation saved at the start of a kick
    uint32_t obstructionMask = 0;                  // carried, read by nothing
    bool arresting = false;                        // an arrest freezes the player
    bool bleeding = false;
    bool running = false;                          // the run request
    bool shoot = false;                            // fire button held
    int rightFingerId = -1;                        // the look finger, -1 when none
    float halfScreenWidth = 0.0f;
    platform::Vector2 lookInput;                   // degrees to turn this frame: x yaw, y pitch
    platform::Vector3 currentMousePosition;
    platform::Vector3 lastMousePosition;
    platform::Ref<platform::Image> playerImage;        // health bar
    platform::Ref<platform::Image> playerStaminaImage; // stamina bar
    std::vector<platform::Ref<platform::GameObject>> magBackgrounds;
    std::vector<platform::Ref<platform::Image>> mags;
    platform::Ref<platform::Text> ammoText1;
    platform::Ref<platform::Text> ammoText2;
    platform::Ref<platform::GameObject> slash;
    platform::Ref<platform::GameObject> playButtons;
    platform::Ref<platform::Image> image;          // full-screen image of the fade-in
    float m_CurrentFadeSpeed = 1.0f;
    float m_FadeSpeed = 1.0f;

    // --- "PlayerMovement"
    float walkSpeed = 2.0f;
    float runSpeed = 4.5f;
    float jumpSpeed = 7.5f;
    float crouchSpeed = 1.0f;
    float stickToGroundForce = 5.0f;
    float gravityMultiplier = 2.5f;
    std::vector<platform::AudioClipPtr> footStepClips;
    std::vector<platform::AudioClipPtr> landingClips;
    float timeBetweenWalkSound = 0.0f;
    float timeBetweenRunSound = 0.0f;
    float timeBetweenCrouchSound = 0.0f;
    float walkSound = 0.0f;
    float runSound = 0.0f;
    float crouchSound = 0.0f;
    float landingSound = 0.0f;                     // carried: landing clips play at full volume
    platform::AnimationCurve runPositionCurve;
    platform::AnimationCurve runRotationCurve;
    bool canPlayFootStepAudio = true;
    float horizontal = 0.0f;
    float vertical = 0.0f;
    float speedMultiplier = 0.5f;
    float speed = 0.0f;
    float rX = 0.0f;
    float rY = 0.0f;
    float rZ = 0.0f;
    platform::Ref<platform::Camera> cam;
    platform::Vector2 inputVector;
    platform::Vector3 moveDirection;
    bool previouslyGrounded = false;
    bool isWalking = true;
    bool isJumping = false;
    bool jumpButtonPressed = false;
    bool isCrouching = false;
    bool canCrouch = true;
    bool runInterrupted = false;
    float controllerHeight = 0.0f;
    float crouchDuration = 0.0f;
    bool kicking = false;

    // --- "Timers"
    float camDuration = 0.0f;
    float weaponUpDuration = 0.0f;
    float fallDuration = 0.0f;
    float kickAnimDuration = 0.0f;                 // carried, read by nothing
    platform::Ref<platform::Animator> legsAnim;
    float fallingTimer = 0.0f;                     // airborne time x 10
    platform::Vector3 weaponUpPosition;
    platform::Vector3 weaponUpRotation;
    platform::Ref<platform::CharacterController> characterController;
    PlayerMoveStatus movementStatus = PlayerMoveStatus::NotMoving;
    PlayerMoveStatus currentStatus = PlayerMoveStatus::NotMoving;
    platform::Ref<platform::AudioSource> gunAudioSource;
    platform::Ref<platform::AudioSource> footStepAudioSource;
    platform::Ref<platform::AudioSource> bulletImpactAudioSource;
    platform::Ref<platform::AudioSource> warnAudioSource;

    // --- "PeekVariables"
    bool peekingLeft = false;
    bool peekingRight = false;
    bool canPeek = true;
    platform::Vector3 finalRotation;
    platform::SequenceHandle peekSequence;
    float peekDuration = 0.0f;
    float peekAngle = 0.0f;
    float peekDistance = 0.0f;

    // --- "PlayerLook"
    float xClamp = 0.0f;
    float xClampNegative = 0.0f;
    float sensitivity = 0.0f;
    float aimSensitivity = 0.0f;
    float xRotation = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float sensitivityMultiplier = 50.0f;

    // --- "Ui"
    platform::Ref<platform::Text> staminaText;
    platform::Ref<platform::Text> healthText;

    // --- "Basic Inventory"
    // The loadout; null takes the engine's shared record at start.
    const StartUpInventory* startUpInventory = nullptr;
    std::vector<platform::Ref<platform::GameObject>> allWeapons;
    std::vector<platform::Ref<platform::GameObject>> grenades;
    std::vector<platform::Ref<platform::GameObject>> gunsInInventory;
    platform::Ref<platform::GameObject> breachingShotgun;
    platform::Ref<platform::GameObject> syringe;
    platform::Ref<platform::GameObject> currentWeapon;
    platform::Ref<Gun> currentGun;
    bool holster = false;
    int currentIndex = 0;
    int lastIndex = 0;
    platform::Ref<platform::GameObject> inventoryHolder;
    bool invActivated = false;

    // --- "HeadBob"
    platform::Ref<platform::Rigidbody> head;       // the falling head at death
    float walkHeadBobSpeed = 0.0f;
    float runHeadBobSpeed = 0.0f;
    float idleHeadBobSpeed = 0.0f;
    float crouchHeadBobSpeed = 0.0f;
    float idleHeadBobintensity = 0.0f;
    float walkHeadBobIntensity = 0.0f;
    float crouchHeadBobIntensity = 0.0f;
    float runHeadBobIntensity = 0.0f;
    float headBobSmooth = 0.0f;
    float headBobRotSmooth = 0.0f;                 // carried, read by nothing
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
    platform::Ref<platform::Transform> aimPivot;
    platform::Ref<platform::Transform> runPivot;
    platform::Ref<platform::Transform> kickPivot;
    platform::Ref<platform::Transform> peekPivot;
    platform::Ref<platform::Transform> bobPivot;
    platform::Ref<platform::Transform> worldCamera;
    platform::Ref<platform::Transform> cameraHolder;
    platform::Ref<platform::Transform> viewRoot;
    platform::Ref<platform::Transform> cameraRoot;
    platform::Ref<platform::Transform> shootPivot;
    platform::Ref<platform::Transform> recoilPivot;
    platform::Ref<platform::Transform> fallPivot;
    platform::Ref<platform::Transform> zRotPivot;  // moved by no code

    // --- "Weapon Variables"
    uint32_t shootableMask = 0;
    platform::Ref<platform::BoxCollider> audioCollider;      // gunshot volume
    platform::Ref<platform::BoxCollider> warnAudioCollider;  // shout volume
    bool aiming = false;
    bool canAim = true;
    bool reloading = false;
    bool canReload = true;
    platform::Vector3 aimEntryPositionOffset;
    platform::Vector3 aimEntryRotationOffset;
    platform::Vector3 runPositionOffset;
    platform::Vector3 runRotationOffset;
    bool canShoot = true;
    bool canRecoilSet = true;
    bool shooting = false;                         // a shot kick is running
    float swayX = 0.0f;                            // look finger's last delta y
    float swayY = 0.0f;                            // look finger's last delta x
    platform::Vector3 targetRecoilRotation;
    platform::Vector3 currentRecoilRotation;
    float currentRecoilX = 0.0f;
    float currentRecoilY = 0.0f;
    float currentRecoilZ = 0.0f;
    int bulletsToLoad = 0;
    int bulletsShot = 0;
    float shotgunSpread = 0.0f;
    const platform::Prefab* bullet = nullptr;      // carried, read by nothing

    // --- "WeaponBob"
    float currentTimeX = 0.0f;
    float currentTimeY = 0.0f;
    float xPos = 0.0f;
    float yPos = 0.0f;
    platform::Vector3 bobVelocity;
    float bobMultiplier = 0.0f;
    float bobIntensity = 0.0f;
    platform::Vector3 runVelocity;                 // carried, read by nothing

    // --- "Player Vitals"
    bool isAlive = true;
    float health = 100.0f;
    float currentHealth = 0.0f;                    // copy of health taken at start, read by nothing
    float bloodDecreaseByTime = 0.0f;              // carried, read by nothing
    // "Stamina"
    float stamina = 100.0f;
    float staminaDepletionRate = 0.0f;
    float staminaRegenRate = 0.0f;
    float staminaRegenStartTime = 0.0f;
    float staminaTimer = 0.0f;

    // --- "References"
    platform::Ref<HandleInteraction> handleInteraction;  // the interaction handler on this object
    platform::Ref<platform::GameObject> legs;      // the visible legs model
    platform::Ref<platform::PostProcessVolume> postProcessVolume;
    // The vignette that bleeding darkens, taken from the volume's profile at start. The player
    // holds that profile, so this stays valid for the player's life.
    platform::VignetteSettings* vignette = nullptr;
    bool doOnce = true;                            // the death step has not run yet
    platform::Ref<platform::GameObject> udcCameraObject;

    // --- "Effects"
    const platform::Prefab* woodImpactSmoke = nullptr;
    const platform::Prefab* woodImpactDecal = nullptr;
    const platform::Prefab* concreteImpactDecal = nullptr;
    const platform::Prefab* fleshImpactDecal = nullptr;
    const platform::Prefab* metalImpact = nullptr;
    platform::AudioClipPtr woodImpactSound;
    float udcYRotation = 0.0f;
    float yClamp = 0.0f;
    bool positive = false;                         // which side of the nearest door the player is on

    Player();
    ~Player() override;

    // --- lifecycle
    void Start() override;
    void Update() override;
    // The read-outs follow the vitals after everything of the frame has acted on them.
    void LateUpdate() override;
    void OnTriggerEnter(platform::Collider& other) override;

    // --- on-screen buttons (also reachable by name)
    void JumpMobile();
    void CrouchMobile();
    void RunningTrue();
    void PeekLeftMobile();
    void PeekRightMobile();
    void AimMobile();
    void Warn();

    // --- vitals and damage
    void TakeDamage(float damage);
    void StaminaAndHealth();
    void VitalCap();
    void VitalImprove(const Healing& healing);
    // Writes the health and stamina figures (whole numbers, truncated) into their labels where
    // they changed; it never allocates.
    void UpdateUi();
    void StartShake();
    void KickFalse();
    void WarnFalse();
    void PlayAimSound();
    // Sequences that others start: the door kick starts the two kick moves on the player,
    // and the animation-event relay starts the vignette fade on its own component.
    platform::Sequence KickDoorCam();
    platform::Sequence WeaponUp();
    platform::Sequence KickDoorCamReset();
    platform::Sequence WeaponDown();
    platform::Sequence VignetteIncrease();
    platform::Sequence SetVignetteDefault();

    // --- the arrest hand-off (PlayerArrest.cpp): the arrest boxes holster the weapon and
    // freeze the player; the draw at 2 s ("UnHolster") and the release at 2.7 s
    // ("ArrestFalse") run on the player, so they come whatever becomes of the person.
    static constexpr float kArrestDrawDelay = 2.0f;
    static constexpr float kArrestReleaseDelay = 2.7f;
    void HolsterWeapon();
    void UnHolsterWeapon();
    void holsterFalse();
    void ArrestFalse();
    void ScheduleArrestHandOff();

    // --- the frame's parts, in driver order
    void ReadTouches();
    void LookAround();
    void Movement();
    void StatusUpdate();
    void StatusTransitions();
    void WeaponSway();
    void WeaponBob();
    void HeadBob();
    void PlayerFootSteps();
    void DeathStep();
    // The keyboard-and-mouse path, run in place of the touch path in the desktop scheme.
    void Inputs();
    void PlayerLook();

    // --- stance, footstep and fade sequences
    platform::Sequence Run();
    platform::Sequence StopRun();
    platform::Sequence Crouch();
    platform::Sequence PeekLeft(float _peekAngle);
    platform::Sequence PeekRight(float _peekAngle);
    platform::Sequence PeekNormal(bool left);
    platform::Sequence Falling();
    platform::Sequence PlayFootStepSound(float volume, float delay);
    platform::Sequence C_FadeScreen(float targetAlpha, float pause);
    platform::Sequence AimMotion();
    static platform::Color MoveTowardsAlpha(platform::Color colour, float alpha, float maxDelta);

    // --- firing (PlayerFiring.cpp)
    // The fire button's press and release (also reachable by name).
    void ShootMobile();
    void StopShoot();
    // One round: shake, ray, sound, recoil, flash, kick, the trigger's and recoil's resets, the
    // ammunition, and the next round of a burst or of a shotgun's pellets.
    void Shoot();
    void SendRay();
    void GunAudio();
    void RecoilFire();
    // The recoil step of the frame: the target returns while allowed, the view follows it.
    void RecoilRotation();
    // The driver's automatic fire: one round when the trigger is held and the gun may fire.
    void AutomaticFire();
    platform::Sequence ShootMotion();
    void MuzzleFlashSetFalse();
    void ResetShot();
    void ResetRecoil();
    void ResetSize();
    // The pump action of a shell-fed gun after a shot.
    void PlayReloadAnim();
    void CanReloadTrue();
    void StartReloadEnd();
    // The damage a round of the gun deals at distance d from its muzzle, before the body part's
    // multiplier.
    static float DamageAtDistance(const Gun& gun, float distance);
    // The rounds left in the gun's current magazine (0 when it has none).
    static int MagazineCount(const Gun& gun);

private:
    void StartUpEquipment();
    // The desktop's press of the fire button: one pull of the trigger, automatic gun or not.
    void FirePressed();
    // One round of automatic fire, when the trigger, the player and the gun allow it.
    void AutomaticRound();
    // The shell-fed pull: spends one shell whatever the pellets; showLoaded writes ammoText1.
    void ShellShot(Gun& gun, bool showLoaded);
    void ResolveHit(const Gun& gun, const platform::RaycastHit& hit, platform::Vector3 direction);
    void ShootThroughDoor(const Gun& gun, const platform::RaycastHit& hit, platform::Vector3 direction);
    void ReleaseLookFinger();
    void UnderDoorCamera();
    bool Grounded() const;
    void FindCameraAndVignette();
    void SetVignetteIntensity(float intensity);
    float VignetteIntensity() const;

    platform::PostProcessProfilePtr vignetteProfile_;
    platform::Vector2 lookFingerStart_;   // where the look finger came down
};
