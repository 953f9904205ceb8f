#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "interaction/C4.h"
#include "platform/assets/AssetError.h"
#include "platform/assets/AssetReader.h"
#include "platform/assets/CheckedFields.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace platform {
class Transform;
}  // namespace platform
class Player;

namespace content {

// A bomb mission's bomb (levels/<name>-bomb.json names the bomb prefab and its places): the
// mission manager moves the bomb to one of the places when it wakes.
//
//   C4 (layer "Interactable": C4 "Defuse", trigger box, AudioSource ticking on a loop)
//   └─ model
//   BombPoint 1..n
//
// Refused: bomb mode without a bomb or places, a bomb without bomb mode (it would still go
// off in a mission that cannot wait for it), and a C4 acted on by a hold.
class BombLayout {
public:
    bool bombMode = false;
    std::vector<platform::Vector3> points;
    // The bomb prefab's values.
    platform::Vector3 size{0.3f, 0.12f, 0.2f};
    platform::Color color = platform::Color::white();
    platform::Vector3 box{0.5f, 0.35f, 0.5f};
    platform::AudioClipPtr tick;
    float tickVolume = 0.5f;
    float tickDistance = 12.0f;

    static platform::AssetError Load(std::string_view assetName, BombLayout& out);
    static platform::AssetError Read(const platform::AssetReader& file, BombLayout& out);

    struct Built {
        C4* c4 = nullptr;
        std::vector<platform::Transform*> points;
    };
    Built Build(Player& player) const;

private:
    platform::CheckedFields<C4> c4_;
    platform::CheckedFields<Interactable> interactable_;
};

}  // namespace content
