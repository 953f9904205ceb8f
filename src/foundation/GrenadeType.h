#pragma once

#include <cstdint>
#include <type_traits>

// What a thrown grenade does when it goes off. MyExplosion declares
// `using GrenadeType = ::GrenadeType;` so that MyExplosion::GrenadeType names this type too.
// Scene data stores these by number: never renumber them.
enum class GrenadeType : int32_t {
    smoke = 0,
    flash = 1,
};

static_assert(std::is_same_v<std::underlying_type_t<GrenadeType>, int32_t>);
static_assert(static_cast<int32_t>(GrenadeType::smoke) == 0);
static_assert(static_cast<int32_t>(GrenadeType::flash) == 1);
