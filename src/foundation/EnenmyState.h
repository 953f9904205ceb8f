#pragma once

#include <cstdint>
#include <type_traits>

// A suspect's behaviour state: the one others request and the one whose entry actions last ran.
// Scene data stores these by number: never renumber them.
enum class EnenmyState : int32_t {
    warn = 0,
    shoot = 1,
    surrender = 2,
    aiming = 3,
    idle = 4,
    walk = 5,
    end = 6,
    equip = 7,
    reloading = 8,
    openDoor = 9,
    flashed = 10,
    arrested = 11,
};

static_assert(std::is_same_v<std::underlying_type_t<EnenmyState>, int32_t>);
static_assert(static_cast<int32_t>(EnenmyState::warn) == 0);
static_assert(static_cast<int32_t>(EnenmyState::shoot) == 1);
static_assert(static_cast<int32_t>(EnenmyState::surrender) == 2);
static_assert(static_cast<int32_t>(EnenmyState::aiming) == 3);
static_assert(static_cast<int32_t>(EnenmyState::idle) == 4);
static_assert(static_cast<int32_t>(EnenmyState::walk) == 5);
static_assert(static_cast<int32_t>(EnenmyState::end) == 6);
static_assert(static_cast<int32_t>(EnenmyState::equip) == 7);
static_assert(static_cast<int32_t>(EnenmyState::reloading) == 8);
static_assert(static_cast<int32_t>(EnenmyState::openDoor) == 9);
static_assert(static_cast<int32_t>(EnenmyState::flashed) == 10);
static_assert(static_cast<int32_t>(EnenmyState::arrested) == 11);
