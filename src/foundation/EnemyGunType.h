#pragma once

#include <cstdint>
#include <type_traits>

// The kind of gun a suspect carries.
// Scene data stores these by number: never renumber them.
enum class EnemyGunType : int32_t {
    pistol = 0,
    ar = 1,
};

static_assert(std::is_same_v<std::underlying_type_t<EnemyGunType>, int32_t>);
static_assert(static_cast<int32_t>(EnemyGunType::pistol) == 0);
static_assert(static_cast<int32_t>(EnemyGunType::ar) == 1);
