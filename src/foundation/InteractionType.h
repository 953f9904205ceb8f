#pragma once

#include <cstdint>
#include <type_traits>

// How the player acts on an interactable: one press, or a press held down.
// Scene data stores these by number: never renumber them.
enum class InteractionType : int32_t {
    Normal = 0,
    Hold = 1,
};

static_assert(std::is_same_v<std::underlying_type_t<InteractionType>, int32_t>);
static_assert(static_cast<int32_t>(InteractionType::Normal) == 0);
static_assert(static_cast<int32_t>(InteractionType::Hold) == 1);
