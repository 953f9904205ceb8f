#pragma once

#include <string_view>

// The scene tags the game compares or searches for. Scene data sets these strings on objects;
// code must use these constants so that a typo cannot silently stop a rule from firing.
namespace Tags {
inline constexpr std::string_view Player = "Player";                        // the mission player's root
inline constexpr std::string_view Swat = "swat";                            // an officer's collider hit by suspects
inline constexpr std::string_view Enemy = "enemy";                          // the collider on a suspect's own object
inline constexpr std::string_view Door = "door";                            // door-leaf colliders
inline constexpr std::string_view PeekDoor = "peekDoor";                    // a door's peek collider
inline constexpr std::string_view HDamage = "hDamage";                      // high-damage body part (x10)
inline constexpr std::string_view MDamage = "mDamage";                      // medium-damage body part (x1)
inline constexpr std::string_view LDamage = "lDamage";                      // low-damage body part (x0.5)
inline constexpr std::string_view Entrance = "entrance";                    // a room's entry point
inline constexpr std::string_view AudioCollider = "audioCollider";          // the player's gunshot-sound volume
inline constexpr std::string_view WarnAudioCollider = "warnAudioCollider";  // shout volumes of player and officers
inline constexpr std::string_view Positive = "positive";                    // one side of a door; the lobby's customisation station
inline constexpr std::string_view Negative = "negative";                    // the other side; the lobby's map-selection station
}  // namespace Tags
