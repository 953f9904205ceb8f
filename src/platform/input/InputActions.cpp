/*
 * Keeps a fixed table with one slot per action id, in which the first count entries are the live
 * bindings and lookups see only those.
 */
#include "platform/input/InputActions.h"

#include <algorithm>

namespace platform {

bool InputActions::Bind(int action, std::span<const InputBinding> bindings) {
    if (!InRange(action)) return false;
    Slot& slot = slots_[static_cast<size_t>(action)];
    slot = Slot{};
    for (const InputBinding& b : bindings) {
        // Unbound entries take up no place: {None, W} stores W at index 0 with count 1. Bound
        // entries past the fourth are dropped and the call still returns true.
        if (!b.bound() || slot.count == kMaxBindings) continue;
        slot.bindings[static_cast<size_t>(slot.count++)] = b;
    }
    return true;
}

void InputActions::Unbind(int action) {
    if (InRange(action)) slots_[static_cast<size_t>(action)] = Slot{};
}

void InputActions::Clear() { slots_.fill(Slot{}); }

std::span<const InputBinding> InputActions::Bindings(int action) const {
    if (!InRange(action)) return {};
    const Slot& slot = slots_[static_cast<size_t>(action)];
    // A view into the slot, not a copy, so a later Bind or Unbind changes what it shows.
    return {slot.bindings.data(), static_cast<size_t>(slot.count)};
}

bool InputActions::IsBoundTo(int action, const InputBinding& binding) const {
    const auto bound = Bindings(action);
    return binding.bound() && std::find(bound.begin(), bound.end(), binding) != bound.end();
}

bool InputActions::empty() const {
    return std::all_of(slots_.begin(), slots_.end(), [](const Slot& s) { return s.count == 0; });
}

}  // namespace platform
