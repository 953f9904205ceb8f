#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/PlayerPrefab.h"
#include "content/WeaponProfile.h"
#include "platform/assets/AssetError.h"
#include "platform/assets/AssetReader.h"
#include "platform/assets/CheckedFields.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

class PlayerLobby;

namespace content {

// The lobby walker as assets/prefabs/walker.json describes it: the PlayerLobby's editor values
// (under "walker", keyed by the fields' own names), the character mover, the camera, the legs,
// the footstep source, the weapons it may hold and its small screen (the touch joystick and the
// fade image).
//
//   Walker (layer "Player": CharacterController, PlayerLobby)
//   ├─ viewRoot          pitch and eye height
//   │  └─ cameraHolder   head bob
//   │     └─ worldCamera Camera "MainCamera", AudioListener
//   │        └─ bobPivot  weapon bob
//   │           └─ Weapons  one object per weapon (Gun), at its hip pose, shown when chosen
//   ├─ Legs              legs model with its Animator
//   └─ FootStepAudio
//   WalkerHUD            the canvas: joystick area, fade image
class WalkerPrefab {
public:
    static constexpr int kHudSortingOrder = 50;

    std::string assetName;
    int layer = 0;
    PlayerPrefab::Mover mover;
    PlayerPrefab::Lens lens;
    PlayerPrefab::Legs legs;
    float soundDistance = 30.0f;
    platform::Color fadeColor = platform::Color::black();
    float joystickRadius = 100.0f;
    float joystickDeadZone = 0.1f;
    std::vector<WeaponProfile> weapons;

    static platform::AssetError Load(std::string_view assetName, WalkerPrefab& out);
    static platform::AssetError Read(const platform::AssetReader& file, WalkerPrefab& out);

    // Builds the walker standing at feet position, facing yaw degrees.
    PlayerLobby* Spawn(platform::Vector3 feet, float yaw) const;

private:
    platform::CheckedFields<PlayerLobby> walker_;
};

}  // namespace content
