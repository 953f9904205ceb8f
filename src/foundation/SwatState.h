/*
 * Fixes the numbers an officer's state is stored under. The assertions below repeat each value, so
 * reordering the enumerators or inserting one in the middle stops the build instead of silently
 * changing what stored scenes mean.
 */
#pragma once

#include <cstdint>
#include <type_traits>

// An officer's state.
// Scene data stores these by number: never renumber them.
enum class SwatState : int32_t {
    aiming = 0,
    Moving = 1,
    Shoot = 2,
    Reload = 3,
    Kicking = 4,
    Flashbanging = 5,
    OpenDoor = 6,
};

static_assert(std::is_same_v<std::underlying_type_t<SwatState>, int32_t>);
static_assert(static_cast<int32_t>(SwatState::aiming) == 0);
static_assert(static_cast<int32_t>(SwatState::Moving) == 1);
static_assert(static_cast<int32_t>(SwatState::Shoot) == 2);
static_assert(static_cast<int32_t>(SwatState::Reload) == 3);
static_assert(static_cast<int32_t>(SwatState::Kicking) == 4);
static_assert(static_cast<int32_t>(SwatState::Flashbanging) == 5);
static_assert(static_cast<int32_t>(SwatState::OpenDoor) == 6);
