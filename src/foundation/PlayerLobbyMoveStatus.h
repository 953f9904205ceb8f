#pragma once

#include <cstdint>
#include <type_traits>

#include "foundation/PlayerMoveStatus.h"

// The lobby's own copy of the movement states, same members and values as PlayerMoveStatus.
// The lobby walker holds a PlayerMoveStatus instead; this one exists because scene data names it.
// Scene data stores these by number: never renumber them.
enum class PlayerLobbyMoveStatus : int32_t {
    NotMoving = 0,
    Crouching = 1,
    Walking = 2,
    Running = 3,
    NotGrounded = 4,
    Landing = 5,
    Reloading = 6,
};

static_assert(std::is_same_v<std::underlying_type_t<PlayerLobbyMoveStatus>, int32_t>);
static_assert(static_cast<int32_t>(PlayerLobbyMoveStatus::NotMoving) == 0);
static_assert(static_cast<int32_t>(PlayerLobbyMoveStatus::Crouching) == 1);
static_assert(static_cast<int32_t>(PlayerLobbyMoveStatus::Walking) == 2);
static_assert(static_cast<int32_t>(PlayerLobbyMoveStatus::Running) == 3);
static_assert(static_cast<int32_t>(PlayerLobbyMoveStatus::NotGrounded) == 4);
static_assert(static_cast<int32_t>(PlayerLobbyMoveStatus::Landing) == 5);
static_assert(static_cast<int32_t>(PlayerLobbyMoveStatus::Reloading) == 6);
static_assert(static_cast<int32_t>(PlayerLobbyMoveStatus::NotMoving) == static_cast<int32_t>(PlayerMoveStatus::NotMoving));
static_assert(static_cast<int32_t>(PlayerLobbyMoveStatus::Crouching) == static_cast<int32_t>(PlayerMoveStatus::Crouching));
static_assert(static_cast<int32_t>(PlayerLobbyMoveStatus::Walking) == static_cast<int32_t>(PlayerMoveStatus::Walking));
static_assert(static_cast<int32_t>(PlayerLobbyMoveStatus::Running) == static_cast<int32_t>(PlayerMoveStatus::Running));
static_assert(static_cast<int32_t>(PlayerLobbyMoveStatus::NotGrounded) == static_cast<int32_t>(PlayerMoveStatus::NotGrounded));
static_assert(static_cast<int32_t>(PlayerLobbyMoveStatus::Landing) == static_cast<int32_t>(PlayerMoveStatus::Landing));
static_assert(static_cast<int32_t>(PlayerLobbyMoveStatus::Reloading) == static_cast<int32_t>(PlayerMoveStatus::Reloading));
