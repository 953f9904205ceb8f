#pragma once

#include <string_view>

// The tags under which shooters ask the pooler for hit effects. The mission scene's pooler has
// one pool for each, and each effect template's GenericObject returns itself under the same tag.
namespace PoolTags {
inline constexpr std::string_view BloodFlow = "BloodFlow";  // a person was hit
inline constexpr std::string_view WoodSmoke = "WoodSmoke";  // dust off a struck surface
inline constexpr std::string_view WoodDecal = "WoodDecal";  // the bullet hole left behind
}  // namespace PoolTags
