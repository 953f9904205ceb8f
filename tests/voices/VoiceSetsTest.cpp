// The game's voice files, spoken for real: every set loads, every line speaks plausibly, and the
// cache holds exactly what plays.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "content/VoiceLibrary.h"
#include "platform/audio/RadioFilter.h"
#include "platform/audio/SpeechCache.h"
#include "platform/audio/SpeechSynth.h"
#include "voices/VoicesEnvironment.h"

namespace {

using content::VoiceLibrary;
using platform::AudioClip;
using platform::AudioClipPtr;

double Rms(const std::vector<float>& s) {
    double sum = 0.0;
    for (const float v : s) sum += static_cast<double>(v) * v;
    return s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size()));
}

// Every spoken clip of a line: the clip, its other voices, and their radio forms.
std::vector<AudioClipPtr> EveryForm(const AudioClipPtr& clip) {
    std::vector<AudioClipPtr> forms{clip};
    for (const AudioClipPtr& other : clip->otherVoices) forms.push_back(other);
    const size_t voices = forms.size();
    for (size_t i = 0; i < voices; ++i)
        if (forms[i]->overRadio) forms.push_back(forms[i]->overRadio);
    return forms;
}

TEST(VoiceSets, EveryLineSpeaksInEachOfItsVoicesAndTheCacheHoldsWhatPlays) {
    voices_test::FreshLibrary();
    VoiceLibrary& library = VoiceLibrary::Instance();
    ASSERT_TRUE(library.Load().ok()) << library.Load().message;
    ASSERT_FALSE(library.lines().empty());
    library.MakeAll();
    EXPECT_EQ(library.placeholders(), 0);

    std::map<std::string, std::vector<float>> heard;  // every form's samples, by caption and line
    std::map<std::string, int> sets;
    for (const VoiceLibrary::Line& line : library.lines()) {
        ++sets[line.set + " in " + line.file];
        const AudioClipPtr clip = library.Clip(line.id);
        ASSERT_NE(clip, nullptr) << line.id;
        EXPECT_EQ(clip->name, line.id);
        EXPECT_EQ(clip->otherVoices.size(), line.speakers.size() - 1) << line.id;
        EXPECT_EQ(clip->overRadio != nullptr, line.overRadio) << line.id;
        int form = 0;
        for (const AudioClipPtr& said : EveryForm(clip)) {
            const std::string what = line.id + " form " + std::to_string(form++);
            EXPECT_EQ(said->sampleRate, VoiceLibrary::kRate) << what;
            EXPECT_GE(said->length(), 0.4f) << what;
            EXPECT_LE(said->length(), 4.0f) << what;
            EXPECT_GT(Rms(said->samples), 0.03) << what << " is not silent";
            EXPECT_EQ(said->caption.text, line.text) << what;
            EXPECT_FALSE(said->caption.speaker.empty()) << what;
            heard[what] = said->samples;
        }
        // The first officer and the second say it in voices of their own.
        if (!clip->otherVoices.empty()) {
            EXPECT_NE(clip->otherVoices[0]->caption.speaker, clip->caption.speaker) << line.id;
            EXPECT_NE(clip->otherVoices[0]->samples, clip->samples) << line.id;
        }
        // A line over the radio is the same words with the squelch around them.
        if (clip->overRadio) {
            EXPECT_GT(clip->overRadio->length(), clip->length() + 0.1f) << line.id;
        }
    }
    EXPECT_GE(sets.size(), 19u) << "every clip set the game plays has its lines";
    const int spoken = library.synthesized() + library.cacheHits();
    EXPECT_EQ(spoken, static_cast<int>(heard.size()));

    // Another run: the same files find every line in the cache, say nothing, and play the very
    // samples of the first.
    const int rendersBefore = platform::SpeechSynth::Instance().renders();
    library.Reset();
    library.MakeAll();
    EXPECT_EQ(library.synthesized(), 0);
    EXPECT_EQ(library.cacheHits(), spoken);
    EXPECT_EQ(platform::SpeechSynth::Instance().renders(), rendersBefore);
    for (const VoiceLibrary::Line& line : library.lines()) {
        int form = 0;
        for (const AudioClipPtr& said : EveryForm(library.Clip(line.id))) {
            const std::string what = line.id + " form " + std::to_string(form++);
            EXPECT_EQ(said->samples, heard[what]) << what;
        }
    }
}

TEST(VoiceSets, CommandSpeaksOverTheRadio) {
    voices_test::FreshLibrary();
    VoiceLibrary& library = VoiceLibrary::Instance();
    const AudioClipPtr answer = library.Clip("radio_copy_that");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->caption.speaker, "Command");
    // The squelch opens on a click: the first samples are loud although speech has not begun.
    float opening = 0.0f;
    for (size_t i = 0; i < static_cast<size_t>(VoiceLibrary::kRate / 100); ++i)
        opening = std::max(opening, std::fabs(answer->samples[i]));
    EXPECT_GT(opening, 0.05f);
    const AudioClipPtr shout = library.Clip("shout_hands_up");
    float start = 0.0f;
    for (size_t i = 0; i < static_cast<size_t>(VoiceLibrary::kRate / 200); ++i)
        start = std::max(start, std::fabs(shout->samples[i]));
    EXPECT_LT(start, 0.05f) << "the player's own shout has no radio around it";
}

}  // namespace
