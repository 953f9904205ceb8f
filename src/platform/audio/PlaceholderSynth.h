#pragma once

#include <string_view>
#include <vector>

namespace platform {

// The sounds that stand in for recordings until the game has them. Each family the game plays
// gets a sound of its own kind, so a player can tell a footstep from a gunshot from a shout:
//
//   footstep, step, landing        a soft low thump (landings heavier)
//   shot, gun, fire, bang          a sharp noise burst over a low boom
//   creak, door (opening)          a wavering rasp
//   slam, kick, knock, impact, lock  a hard knock
//   shout, warn, voice, yell       a voiced buzz in syllables
//   anything else                  a decaying tone whose pitch follows from the name
//
// Every sample count is the caller's: the synthesizer fills what it is given and never changes
// a clip's length. Results are the same on every run (the noise is seeded from the name).
class PlaceholderSynth {
public:
    static void Fill(std::string_view name, std::vector<float>& samples, int sampleRate);
};

}  // namespace platform
