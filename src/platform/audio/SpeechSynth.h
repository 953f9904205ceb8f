#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/SpeechLine.h"

namespace platform {

// Turns a line of text into speech with the espeak-ng library, on the calling thread.
//
// The library keeps state from one utterance to the next (its wave generator runs on), so the
// same line said twice in one process would not give the same samples. Each line is therefore
// spoken in a child process forked from this one, whose copy of the library has never spoken:
// every render starts from the same state, and a line always comes out sample for sample the
// same, in this run and in the next.
//
// Without the library or its voice data, or switched off by SetEnabled(false), Available() is
// false and one warning line says so; callers then use their placeholders. The environment's
// ROOMCLEAR_SPEECH=off switches speech off from the start, without a warning.
class SpeechSynth {
public:
    // Our own processing after the library (trimming, resampling, level, the radio filter). A
    // change to any of it changes this, and with it every cache key.
    static constexpr int kProcessingVersion = 1;
    // The longest line a render gives back; longer speech is cut there.
    static constexpr double kMaxSeconds = 8.0;

    static SpeechSynth& Instance();

    bool Available();
    // "espeak-ng 1.51 / 1": the library's version and ours; empty while not available.
    std::string version();
    // Whether the synthesizer knows the voice ("en-us", "en-us+m3"). True when it cannot tell
    // (the library is not there: no line is spoken then anyway).
    bool HasVoice(std::string_view voice);
    // Speaks the line into out at the given rate: mono, peak-normalised, on the 16-bit grid (so
    // samples stored as 16-bit integers read back exactly). False with out empty when speech
    // is not available or the line cannot be spoken.
    bool Render(const SpeechLine& line, int rate, std::vector<float>& out);

    // The test switch: off behaves as though the library were missing.
    void SetEnabled(bool on);
    // Lines spoken so far (tests check that a cache hit speaks nothing).
    int renders() const { return renders_; }

private:
    SpeechSynth() = default;
    bool Start();
    void WarnOnce(std::string_view why);
    bool Speak(const SpeechLine& line, std::vector<short>& native);

    std::mutex guard_;
    bool tried_ = false;
    bool started_ = false;
    bool enabled_ = true;
    bool warned_ = false;
    int nativeRate_ = 0;
    int renders_ = 0;
    std::string libraryVersion_;
    // The library's voices and variants by the names lines give them, read once: listing them
    // reads the voice files from disk.
    std::vector<std::string> voices_;
    std::vector<std::string> variants_;
};

}  // namespace platform
