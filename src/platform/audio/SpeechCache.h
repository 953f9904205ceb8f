#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/SpeechLine.h"

namespace platform {

// Spoken lines kept on disk, so each is synthesized once per machine rather than once per run.
//
// An entry's name is a hash of everything that shapes its samples: the text, the voice, pitch,
// speed, radio, the sample rate and the synthesizer's version; another version of the
// synthesizer finds none of the old entries. An entry is a small header (magic "RCVL", format,
// key, rate, sample count, checksum of the samples) and 16-bit samples. One that is short, has
// another key or rate, or fails its checksum is spoken again and replaced, never played.
// Entries are written to a temporary file in the same directory and renamed into place, so a
// crash never leaves half an entry under an entry's name.
//
// Lines are fetched while a scene loads, never on the frame path; only a miss writes.
class SpeechCache {
public:
    using Renderer = std::function<bool(const SpeechLine& line, int rate, std::vector<float>& out)>;
    enum class Source { Cache, Rendered, Failed };

    static constexpr uint32_t kFormat = 1;

    // directory "" keeps nothing on disk (every Get renders).
    SpeechCache(std::string directory, std::string version, Renderer render);
    // The user's cache directory, the synthesizer's version and its renderer.
    static SpeechCache ForSynth();
    // $ROOMCLEAR_CACHE_DIR, else $XDG_CACHE_HOME/roomclear (an absolute XDG_CACHE_HOME only),
    // else $HOME/.cache/roomclear; "" when there is no home.
    static std::string ResolveDirectory();

    // The line's samples at rate, from disk when a sound entry is there, else rendered (and
    // stored when the directory can be written). Failed leaves out empty.
    Source Get(const SpeechLine& line, int rate, std::vector<float>& out);

    uint64_t KeyOf(const SpeechLine& line, int rate) const;
    std::string PathOf(const SpeechLine& line, int rate) const;
    const std::string& directory() const { return directory_; }

    int hits = 0;
    int rendered = 0;
    int replaced = 0;  // entries found damaged and spoken again

private:
    bool Load(const std::string& path, uint64_t key, int rate, std::vector<float>& out) const;
    bool Store(const std::string& path, uint64_t key, int rate, const std::vector<float>& samples) const;

    std::string directory_;
    std::string version_;
    Renderer render_;
};

}  // namespace platform
