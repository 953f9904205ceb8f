#pragma once

#include <cstdint>
#include <type_traits>

// A civilian's state.
// Scene data stores these by number: never renumber them.
enum class HostageState : int32_t {
    idle = 0,
    surrender = 1,
    arrested = 2,
    flashed = 3,
};

static_assert(std::is_same_v<std::underlying_type_t<HostageState>, int32_t>);
static_assert(static_cast<int32_t>(HostageState::idle) == 0);
static_assert(static_cast<int32_t>(HostageState::surrender) == 1);
static_assert(static_cast<int32_t>(HostageState::arrested) == 2);
static_assert(static_cast<int32_t>(HostageState::flashed) == 3);
