#pragma once

#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Button;
class GameObject;
}  // namespace platform
class Player;

// The order boxes' glue: the door orders (Clear, Clear with flashbang) show while the open or the
// breach box does; on the desktop the cursor is free while one of those two shows, and the mouse
// then turns nothing; and the squad's keys press the order buttons. Each key has its buttons by
// place, and presses the first of them that is shown and interactable (a greyed flashbang button
// ignores its key as it ignores a click).
class SquadOrderUI : public platform::Component {
public:
    static constexpr int kSlots = 5;  // command mode, then the four order places

    platform::Ref<platform::GameObject> openBox;
    platform::Ref<platform::GameObject> breachBox;
    platform::Ref<platform::GameObject> doorOrders;
    platform::Ref<Player> player;
    std::array<std::vector<platform::Ref<platform::Button>>, kSlots> slots;

    // Before the player reads the mouse.
    int UpdateOrder() const override { return -50; }
    void Update() override;
    void OnDisable() override;

private:
    void FreeCursor(bool free);
    bool freed_ = false;
};
