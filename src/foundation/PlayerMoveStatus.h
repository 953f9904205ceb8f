#pragma once

#include <cstdint>
#include <type_traits>

// How the player (in the mission and in the lobby) is moving. Landing is never assigned;
// code that switches on the status treats it like NotMoving.
// Scene data stores these by number: never renumber them.
enum class PlayerMoveStatus : int32_t {
    NotMoving = 0,
    Crouching = 1,
    Walking = 2,
    Running = 3,
    NotGrounded = 4,
    Landing = 5,
    Reloading = 6,
};

static_assert(std::is_same_v<std::underlying_type_t<PlayerMoveStatus>, int32_t>);
static_assert(static_cast<int32_t>(PlayerMoveStatus::NotMoving) == 0);
static_assert(static_cast<int32_t>(PlayerMoveStatus::Crouching) == 1);
static_assert(static_cast<int32_t>(PlayerMoveStatus::Walking) == 2);
static_assert(static_cast<int32_t>(PlayerMoveStatus::Running) == 3);
static_assert(static_cast<int32_t>(PlayerMoveStatus::NotGrounded) == 4);
static_assert(static_cast<int32_t>(PlayerMoveStatus::Landing) == 5);
static_assert(static_cast<int32_t>(PlayerMoveStatus::Reloading) == 6);
