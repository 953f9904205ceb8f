#pragma once

#include <cstdint>
#include <type_traits>

// The local axis a door leaf swings about. DoorMain declares `using DoorAxis = ::DoorAxis;`
// so that DoorMain::DoorAxis names this type too.
// Scene data stores these by number: never renumber them.
enum class DoorAxis : int32_t {
    x = 0,
    y = 1,
    z = 2,
};

static_assert(std::is_same_v<std::underlying_type_t<DoorAxis>, int32_t>);
static_assert(static_cast<int32_t>(DoorAxis::x) == 0);
static_assert(static_cast<int32_t>(DoorAxis::y) == 1);
static_assert(static_cast<int32_t>(DoorAxis::z) == 2);
