#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class GameObject;
class Text;
}  // namespace platform
class Player;

// The inventory panel's buttons, one per slot: once the player has built its inventory, each
// button names the item in its slot, and a button past the inventory's end is hidden.
class InventoryButtons : public platform::Component {
public:
    platform::Ref<Player> player;
    std::vector<platform::Ref<platform::GameObject>> buttons;  // slot i's button
    std::vector<platform::Ref<platform::Text>> labels;         // its caption

    void Start() override;
};
