#pragma once

#include <cstdint>
#include <type_traits>

// A suspect's temperament.
// Scene data stores these by number: never renumber them.
enum class EnemyType : int32_t {
    agressive = 0,
    normal = 1,
};

static_assert(std::is_same_v<std::underlying_type_t<EnemyType>, int32_t>);
static_assert(static_cast<int32_t>(EnemyType::agressive) == 0);
static_assert(static_cast<int32_t>(EnemyType::normal) == 1);
