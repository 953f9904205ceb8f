#pragma once

#include <array>
#include <span>

#include "platform/input/InputBinding.h"

namespace platform {

// The keys and buttons bound to each of the game's actions. Actions are small integers the game
// names (its own enumeration); the engine knows no action by name and no default key. The game
// writes the bindings at start-up (and a rebinding writes them again); the input service answers
// GetAction / GetActionDown / GetActionUp from them each frame. Fixed storage: reading or
// writing a binding never allocates.
class InputActions {
public:
    static constexpr int kMaxActions = 64;
    static constexpr int kMaxBindings = 4;

    // Replaces the action's bindings with the bound ones among these (the first kMaxBindings).
    // False, changing nothing, for an action id out of range.
    bool Bind(int action, std::span<const InputBinding> bindings);
    void Unbind(int action);
    void Clear();

    // The action's bindings; empty for an id out of range or an unbound action.
    std::span<const InputBinding> Bindings(int action) const;
    bool IsBoundTo(int action, const InputBinding& binding) const;
    // Whether any action has a binding (a table has been installed).
    bool empty() const;

    static bool InRange(int action) { return action >= 0 && action < kMaxActions; }

private:
    struct Slot {
        std::array<InputBinding, kMaxBindings> bindings{};
        int count = 0;
    };
    std::array<Slot, kMaxActions> slots_{};
};

}  // namespace platform
