// The synthesizer, the radio filter and the cache of spoken lines.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/audio/RadioFilter.h"
#include "platform/audio/SpeechCache.h"
#include "platform/audio/SpeechSynth.h"
#include "voices/VoicesEnvironment.h"

namespace {

namespace fs = std::filesystem;
using platform::RadioFilter;
using platform::SpeechCache;
using platform::SpeechLine;
using platform::SpeechSynth;

constexpr int kRate = 48000;

std::vector<float> Tone(double hz, double seconds, float amplitude = 0.5f) {
    std::vector<float> s(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude * static_cast<float>(std::sin(2.0 * 3.14159265358979 * hz * static_cast<double>(i) / kRate));
    return s;
}

// The amplitude of one frequency in samples [from, to) (Goertzel).
double AmplitudeAt(const std::vector<float>& s, double hz, size_t from, size_t to) {
    const double w = 2.0 * 3.14159265358979 * hz / kRate, c = 2.0 * std::cos(w);
    // a and b hold the last two states of the recurrence, so the signal is read once and nothing
    // is stored. The closing formula gives the squared magnitude, and 2 / N turns its root into
    // the amplitude of a sine: a 0.5 tone over whole cycles reads about 0.5. Rounding can push a
    // tiny power below zero, hence the clamp before the root. The range must not be empty, as its
    // length is the divisor.
    double a = 0.0, b = 0.0;
    for (size_t i = from; i < to; ++i) {
        const double next = s[i] + c * a - b;
        b = a;
        a = next;
    }
    const double power = a * a + b * b - c * a * b;
    return 2.0 * std::sqrt(std::max(0.0, power)) / static_cast<double>(to - from);
}

TEST(Speech, TheSameLineGivesTheSameSamplesEveryTime) {
    voices_test::FreshLibrary();
    SpeechSynth& synth = SpeechSynth::Instance();
    ASSERT_TRUE(synth.Available());
    const SpeechLine line{"Police! Show me your hands!", "en-us+m3", 42, 175, false};
    const SpeechLine other{"Copy that, moving.", "en-us+f2", 60, 190, true};
    std::vector<float> first, between, again;
    ASSERT_TRUE(synth.Render(line, kRate, first));
    // This line differs in text, voice, pitch, speed and radio flag, so any setting that leaked
    // from it into the next render would change the samples of the repeat.
    ASSERT_TRUE(synth.Render(other, kRate, between));
    ASSERT_TRUE(synth.Render(line, kRate, again));
    EXPECT_EQ(first, again) << "another line spoken in between changes nothing";
    EXPECT_NE(first, between);
    const double seconds = static_cast<double>(first.size()) / kRate;
    EXPECT_GT(seconds, 0.8);
    EXPECT_LT(seconds, 3.0);
    // The comparison is exact: a sample passes only if it is the float nearest to a whole number
    // divided by 32767.
    for (const float v : first) ASSERT_EQ(v, std::round(v * 32767.0f) / 32767.0f) << "on the 16-bit grid";

    EXPECT_TRUE(synth.HasVoice("en-us"));
    EXPECT_TRUE(synth.HasVoice("en-us+m3"));
    EXPECT_TRUE(synth.HasVoice("EN-US+F2"));
    for (const char* bad : {"xx-zz", "en-us+nosuch", "", "+m3", "en-us+"}) EXPECT_FALSE(synth.HasVoice(bad)) << bad;
}

TEST(RadioFilter, PassesTheVoiceBandAndCutsWhatLiesOutside) {
    struct Case {
        double hz;
        double lowest, highest;  // of the gain, after the filter settles
    };
    const Case cases[] = {
        {60.0, 0.0, 0.01}, {150.0, 0.0, 0.1}, {1000.0, 0.9, 1.02}, {2000.0, 0.85, 1.05}, {6000.0, 0.0, 0.15},
        {12000.0, 0.0, 0.02},
    };
    for (const Case& c : cases) {
        std::vector<float> s = Tone(c.hz, 0.5);
        // Only the second half is measured, samples 12000 to 24000 of the half-second tone, so the
        // filter's start-up does not count. The same window is used before and after, which makes
        // the ratio a plain gain: at 60 Hz a limit of 0.01 leaves at most 0.005 of the 0.5
        // amplitude.
        const double before = AmplitudeAt(s, c.hz, s.size() / 2, s.size());
        RadioFilter::BandPass(s, kRate);
        const double gain = AmplitudeAt(s, c.hz, s.size() / 2, s.size()) / before;
        EXPECT_GE(gain, c.lowest) << c.hz << " Hz";
        EXPECT_LE(gain, c.highest) << c.hz << " Hz";
    }
    // The whole treatment: squelch at both ends, and still nothing of a hum below the band.
    std::vector<float> hum = Tone(100.0, 1.0, 0.8f);
    const double before = AmplitudeAt(hum, 100.0, 0, hum.size());
    RadioFilter::Apply(hum, kRate);
    const size_t open = static_cast<size_t>(RadioFilter::kOpenSeconds * kRate);
    EXPECT_EQ(hum.size(), static_cast<size_t>(kRate) + open + static_cast<size_t>(RadioFilter::kCloseSeconds * kRate));
    // The window starts a quarter second into the words, past the opening squelch and the filter's
    // settling, and stops where the closing squelch begins. Its 36000 samples hold 75 whole cycles
    // of the 100 Hz hum.
    EXPECT_LT(AmplitudeAt(hum, 100.0, open + kRate / 4, open + kRate), 0.03 * before);
    float peak = 0.0f;
    for (size_t i = 0; i < open; ++i) peak = std::max(peak, std::fabs(hum[i]));
    EXPECT_GT(peak, 0.05f) << "the squelch before the words";
}

// A cache over a renderer that counts its calls and makes a short ramp from the text.
struct CountingCache {
    int calls = 0;
    SpeechCache cache;
    // The renderer captures this, so a CountingCache must stay where it was built: a copy's
    // renderer would still add to the first object's counter.
    CountingCache(const std::string& dir, const std::string& version)
        : cache(dir, version, [this](const SpeechLine& line, int rate, std::vector<float>& out) {
              ++calls;
              // The length depends on the rate and the text: 4800 samples plus 14 characters give
              // 4814 for the fixture's line at 48000 Hz.
              out.assign(static_cast<size_t>(rate / 10) + line.text.size(), 0.0f);
              // The remainder is made an int before 100 is taken off, since an unsigned
              // subtraction would wrap for the first hundred samples. The ramp runs from -100/128
              // to 99/128, and those steps are exact in a float, staying inside the range of -1 to
              // 1.
              for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<float>(static_cast<int>(i % 200) - 100) / 128.0f;
              return true;
          }) {}
};

class Cache : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable array
        // and not a pointer to a literal. Each test gets its own directory and starts with no
        // entries.
        char pattern[] = "/tmp/roomclear-speech-cache-XXXXXX";
        const char* made = mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        dir_ = made;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    int FilesIn(const fs::path& dir) const {
        int n = 0;
        // With an error code a missing directory yields an empty iteration, so the count is 0 and
        // nothing is thrown.
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(dir, ignored)) n += entry.is_regular_file() ? 1 : 0;
        return n;
    }
    std::string dir_;
    const SpeechLine line_{"Door's locked.", "en-us+m1", 34, 180, true};
};

TEST_F(Cache, AHitLoadsWithoutSpeaking) {
    CountingCache c(dir_, "synth 1");
    std::vector<float> made, loaded;
    EXPECT_EQ(c.cache.Get(line_, kRate, made), SpeechCache::Source::Rendered);
    EXPECT_EQ(c.cache.Get(line_, kRate, loaded), SpeechCache::Source::Cache);
    EXPECT_EQ(c.calls, 1);
    EXPECT_EQ(made, loaded) << "what plays after a hit is what was made";
    EXPECT_TRUE(fs::exists(c.cache.PathOf(line_, kRate)));
    EXPECT_EQ(FilesIn(fs::path(dir_) / "voices"), 1) << "no temporary file left beside the entry";

    // Every part of the line is part of its name.
    std::vector<SpeechLine> others(6, line_);
    others[0].text = "Door's locked!";
    others[1].voice = "en-us+m7";
    others[2].pitch = 35;
    others[3].speed = 181;
    others[4].radio = false;
    // The loop stops before the last copy, which was left unchanged. That copy must share the key
    // of the original, which shows the keys differ because of the edits and not from one call to
    // the next.
    for (size_t i = 0; i + 1 < others.size(); ++i) EXPECT_NE(c.cache.KeyOf(others[i], kRate), c.cache.KeyOf(line_, kRate)) << i;
    EXPECT_NE(c.cache.KeyOf(line_, 44100), c.cache.KeyOf(line_, kRate));
    EXPECT_EQ(c.cache.KeyOf(others[5], kRate), c.cache.KeyOf(line_, kRate));
}

TEST_F(Cache, ADamagedEntryIsSpokenAgainNeverPlayed) {
    struct Damage {
        const char* what;
        void (*apply)(std::string& bytes);
    };
    // The cases break the entry in different ways: its size, its leading bytes, and one bit in the
    // middle with the size kept. The last kind cannot be noticed from the length alone.
    const Damage damages[] = {
        {"empty", [](std::string& b) { b.clear(); }},
        {"header only", [](std::string& b) { b.resize(32); }},
        {"last sample cut", [](std::string& b) { b.pop_back(); }},
        {"a byte more", [](std::string& b) { b.push_back('x'); }},
        {"a sample flipped", [](std::string& b) { b[b.size() / 2] = static_cast<char>(b[b.size() / 2] ^ 0x40); }},
        {"another magic", [](std::string& b) { b[0] = 'X'; }},
        {"a huge count", [](std::string& b) { b[20] = b[21] = b[22] = static_cast<char>(0x7f); }},
        {"garbage", [](std::string& b) { b.assign(1000, '\xff'); }},
    };
    for (const Damage& d : damages) {
        CountingCache c(dir_, "synth 1");
        std::vector<float> made, again;
        c.cache.Get(line_, kRate, made);
        const std::string path = c.cache.PathOf(line_, kRate);
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        d.apply(bytes);
        // The temporary stream closes at the end of this statement, so the damaged bytes are on
        // file before the next cache looks for them.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

        // A second cache object has to go to the file, as it shares no memory with the one that
        // made the entry. Its replaced count also starts anew, so 1 means this one repair.
        CountingCache fresh(dir_, "synth 1");
        EXPECT_EQ(fresh.cache.Get(line_, kRate, again), SpeechCache::Source::Rendered) << d.what;
        EXPECT_EQ(fresh.cache.replaced, 1) << d.what;
        EXPECT_EQ(again, made) << d.what;
        EXPECT_EQ(fresh.cache.Get(line_, kRate, again), SpeechCache::Source::Cache) << d.what << ": repaired in place";
        // The entry is valid again by now; removing it makes the next case start from a miss.
        fs::remove(path);
    }
}

TEST_F(Cache, AnotherSynthesizerVersionMisses) {
    CountingCache one(dir_, "espeak-ng 1.51 / 1");
    CountingCache two(dir_, "espeak-ng 1.52 / 1");
    std::vector<float> out;
    one.cache.Get(line_, kRate, out);
    EXPECT_EQ(two.cache.Get(line_, kRate, out), SpeechCache::Source::Rendered);
    EXPECT_EQ(two.calls, 1);
    EXPECT_NE(one.cache.PathOf(line_, kRate), two.cache.PathOf(line_, kRate));
    EXPECT_EQ(one.cache.Get(line_, kRate, out), SpeechCache::Source::Cache) << "the old entry stays for the old version";
}

TEST_F(Cache, WithoutAPlaceToWriteLinesStillSpeak) {
    // A regular file cannot contain entries, so writing beneath it fails whatever rights the user
    // running the test has. Both calls must render, because the first had nowhere to leave its
    // result.
    const std::string file = dir_ + "/not-a-directory";
    std::ofstream(file) << "x";
    for (const std::string& where : {file, std::string()}) {
        CountingCache c(where, "synth 1");
        std::vector<float> out;
        EXPECT_EQ(c.cache.Get(line_, kRate, out), SpeechCache::Source::Rendered) << where;
        EXPECT_FALSE(out.empty());
        EXPECT_EQ(c.cache.Get(line_, kRate, out), SpeechCache::Source::Rendered) << where;
    }
}

TEST(CacheDirectory, FollowsTheOverrideThenXdgThenHome) {
    struct Case {
        const char* own;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // A null value unsets the variable. The override is used as it stands, while XDG_CACHE_HOME
    // gains /roomclear and HOME gains /.cache/roomclear. A relative XDG path is passed over, so
    // the third row lands under /h.
    const Case cases[] = {
        {"/tmp/own", "/x", "/h", "/tmp/own"},
        {"", "/x", "/h", "/x/roomclear"},
        {nullptr, "relative", "/h", "/h/.cache/roomclear"},
        {nullptr, nullptr, "/h", "/h/.cache/roomclear"},
        {nullptr, nullptr, nullptr, ""},
    };
    // The values are copied into strings because the pointers from getenv may not survive the
    // setenv calls below. The environment belongs to the whole process, so tests that run later
    // depend on it being put back.
    const std::string saved[3] = {getenv("ROOMCLEAR_CACHE_DIR") ? getenv("ROOMCLEAR_CACHE_DIR") : "",
                                  getenv("XDG_CACHE_HOME") ? getenv("XDG_CACHE_HOME") : "",
                                  getenv("HOME") ? getenv("HOME") : ""};
    const auto set = [](const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    };
    for (const Case& c : cases) {
        set("ROOMCLEAR_CACHE_DIR", c.own);
        set("XDG_CACHE_HOME", c.xdg);
        set("HOME", c.home);
        // A mismatch here does not leave the test, so the restoring calls after the loop still
        // run.
        EXPECT_EQ(SpeechCache::ResolveDirectory(), c.expected);
    }
    set("ROOMCLEAR_CACHE_DIR", saved[0].c_str());
    set("XDG_CACHE_HOME", saved[1].empty() ? nullptr : saved[1].c_str());
    set("HOME", saved[2].empty() ? nullptr : saved[2].c_str());
    EXPECT_EQ(SpeechCache::ResolveDirectory(), voices_test::CacheDir());
}

}  // namespace
