#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/PlayerHud.h"
#include "content/WeaponProfile.h"
#include "platform/anim/AnimatorController.h"
#include "platform/assets/AssetError.h"
#include "platform/assets/AssetReader.h"
#include "platform/assets/CheckedFields.h"
#include "platform/assets/FieldTable.h"
#include "platform/audio/AudioClip.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace platform {
class GameObject;
class PostProcessVolume;
}  // namespace platform
class HandleInteraction;
class Player;

namespace content {

// The mission player as assets/prefabs/player.json describes it: the Player's editor values
// (under "player", keyed by the fields' own names), the interaction handler's reach and mask
// (under "interaction"), the character mover, the camera, the legs
// and their controller, the falling head, the sounds, the gunshot and shout volumes, the HUD
// and the weapons it carries (each a weapons/*.json profile), with the breaching shotgun that
// every loadout brings along.
//
// The camera rig, from the body down (each pivot carries one kind of motion, so they add up):
//
//   Player (tag "Player", layer "Player": CharacterController, Player, HandleInteraction)
//   ├─ viewRoot        pitch and eye height (1.6 standing, 0.9 crouched)
//   │  └─ cameraRoot   peek side-step
//   │     └─ peekPivot   peek roll
//   │        └─ cameraHolder   head bob, airborne tilt
//   │           └─ fallPivot     landing dip
//   │              └─ recoilPivot  recoil: the shots leave the camera, so the recoil turns the view
//   │                 └─ zRotPivot  (no code moves it)
//   │                    └─ worldCamera  Camera "MainCamera", AudioListener, CameraShaker
//   │                       └─ kickPivot  weapon lift of a door kick
//   │                          └─ runPivot  sprint pose
//   │                             └─ aimPivot  sights
//   │                                └─ shootPivot  shot kick
//   │                                   └─ bobPivot  weapon bob
//   │                                      └─ Weapons  one object per carried item (Gun), at its hip pose
//   ├─ Legs            legs model with its Animator
//   ├─ Head            the falling head (kinematic rigid body, inactive until death)
//   ├─ GunAudio, FootStepAudio, WarnAudio   audio sources
//   ├─ AudioCollider   gunshot volume (trigger box, tag "audioCollider")
//   └─ WarnAudioCollider  shout volume (trigger box, tag "warnAudioCollider")
//   BulletImpactAudio  a root of its own: the shot places it by its local position
//   HUD                the canvas (PlayerHud)
class PlayerPrefab {
public:
    // The eye height the crouch moves to and from; the view starts there.
    static constexpr float kEyeHeight = 1.6f;

    struct Mover {
        static const platform::FieldTable& Fields();
        float height = 1.8f;
        float radius = 0.3f;
        platform::Vector3 center{0.0f, 0.8f, 0.0f};
        float stepOffset = 0.3f;
        float slopeLimit = 45.0f;
        float skinWidth = 0.05f;
    };
    struct Lens {
        static const platform::FieldTable& Fields();
        float fieldOfView = 65.0f;
        float nearClipPlane = 0.05f;
        float farClipPlane = 200.0f;
    };
    struct Legs {
        static const platform::FieldTable& Fields();
        platform::AnimatorControllerPtr controller;
        platform::Vector3 position{0.0f, 0.45f, 0.1f};
        platform::Vector3 size{0.35f, 0.9f, 0.25f};
        platform::Color color{0.1f, 0.12f, 0.2f, 1.0f};
    };
    struct Head {
        static const platform::FieldTable& Fields();
        float mass = 4.0f;
        float radius = 0.12f;
        float drag = 0.3f;
        float angularDrag = 0.5f;
    };
    struct Sounds {
        static const platform::FieldTable& Fields();
        float maxDistance = 60.0f;
    };

    std::string assetName;
    int layer = 0;
    Mover mover;
    Lens lens;
    Legs legs;
    Head head;
    Sounds sounds;
    float volumeHeight = 3.0f;  // the gunshot and shout volumes' height; their width starts at 0
    PlayerHud hud;
    std::vector<WeaponProfile> weapons;
    std::vector<WeaponProfile> breachingShotgun;  // none or one

    static platform::AssetError Load(std::string_view assetName, PlayerPrefab& out);
    static platform::AssetError Read(const platform::AssetReader& file, PlayerPrefab& out);

    // Builds the player standing at feet position, facing yaw degrees, with the level's
    // post-processing volume for its bleeding vignette. Returns the Player on the root.
    Player* Spawn(platform::Vector3 feet, float yaw, platform::PostProcessVolume* volume) const;
    // Writes the checked editor values into a Player (Spawn does it for the one it makes).
    void ApplyTo(Player& player) const;

private:
    platform::CheckedFields<Player> player_;  // the checked "player" object
    platform::CheckedFields<HandleInteraction> interaction_;  // the checked "interaction" object
};

}  // namespace content
