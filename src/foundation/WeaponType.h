#pragma once

#include <cstdint>
#include <type_traits>

// What an item in the player's hands is.
// Scene data stores these by number: never renumber them.
enum class WeaponType : int32_t {
    gun = 0,
    grenade = 1,
    healing = 2,
};

static_assert(std::is_same_v<std::underlying_type_t<WeaponType>, int32_t>);
static_assert(static_cast<int32_t>(WeaponType::gun) == 0);
static_assert(static_cast<int32_t>(WeaponType::grenade) == 1);
static_assert(static_cast<int32_t>(WeaponType::healing) == 2);
