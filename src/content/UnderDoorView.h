#pragma once

#include <string>
#include <string_view>

#include "platform/assets/AssetError.h"
#include "platform/assets/AssetReader.h"
#include "platform/assets/FieldTable.h"
#include "platform/render/PostProcessProfile.h"

namespace platform {
class Transform;
}
class Player;

namespace content {

// The mission's one under-door view, as assets/prefabs/underdoor.json describes it:
//
//   udcCamera            the rig each door's under-door camera moves; a root, so its yaw is a world yaw
//   └─ udcCameraObject   the view, inactive until the player uses it:
//      │                 Camera (depth 1: drawn instead of the player's while on), UDCamera,
//      │                 DoorCamera with a global volume of the feed look above the level's
//      └─ VolumeObject   the switch-on fade, a global volume higher still, inactive
//
// The fade sits inside the view, so a view switched off mid-fade takes the fade with it.
class UnderDoorView {
public:
    struct Lens {
        static const platform::FieldTable& Fields();
        float fieldOfView = 85.0f;
        float nearClipPlane = 0.02f;
        float farClipPlane = 60.0f;
        float fadeInTimer = 0.6f;
    };
    // Above the level's global volume (priority 0) and each other.
    static constexpr float kFeedPriority = 10.0f;
    static constexpr float kFadePriority = 20.0f;

    std::string assetName;
    Lens lens;
    platform::PostProcessProfile feed;   // colour grading and grain, switched on while the view is
    platform::PostProcessProfile fade;   // shown for fadeInTimer at each switch-on

    static platform::AssetError Load(std::string_view assetName, UnderDoorView& out);
    static platform::AssetError Read(const platform::AssetReader& file, UnderDoorView& out);

    // Builds the rig with its inactive view and wires the player's udcCameraObject. Returns the rig.
    platform::Transform* Build(Player& player) const;
};

}  // namespace content
