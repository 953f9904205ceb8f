#pragma once

#include <cstdint>
#include <type_traits>

// The kind of an item record.
// Scene data stores these by number: never renumber them.
enum class ItemType : int32_t {
    Healing = 0,
    Weapon = 1,
    Throwable = 2,
};

static_assert(std::is_same_v<std::underlying_type_t<ItemType>, int32_t>);
static_assert(static_cast<int32_t>(ItemType::Healing) == 0);
static_assert(static_cast<int32_t>(ItemType::Weapon) == 1);
static_assert(static_cast<int32_t>(ItemType::Throwable) == 2);
