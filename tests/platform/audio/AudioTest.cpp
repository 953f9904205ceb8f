/*
 * Runs audio sources inside a real engine and checks what a recording mixer notes down instead of
 * listening to sound. AudioWorld ties the engine, its audio system and that log together, and time
 * moves only when a test steps the engine. A play starts a voice and adds a record; later frames
 * advance the voice until it ends, while the record remains for inspection. Lengths are mostly
 * counted in frames, so the expected numbers follow from clip length, pitch and the frame size.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

using namespace platform;

namespace {

// A frame of 1/32 s and clips of whole numbers of frames keep the sums exact.
constexpr float kFrame = 1.0f / 32.0f;

class AudioWorld {
public:
    // The order of these three members matters: each reference is initialised from the member
    // above it.
    Engine engine;
    AudioSystem& audio = AudioSystem::Of(engine);
    // The pointer is dereferenced at once, so the engine's audio system must be using a recording
    // mixer.
    RecordingMixer& log = *audio.recording();

    AudioSource* Source(const std::string& name = "speaker") {
        AudioSource* s = GameObject::Create(name)->AddComponent<AudioSource>();
        // Cleared before any clip is set, so that a voice starts only when the test asks for one.
        s->playOnAwake = false;
        return s;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kFrame);
    }
    // Frames until the source falls silent (capped).
    int FramesPlaying(const AudioSource& s, int cap = 200) {
        int n = 0;
        // The cap ends the wait for a source that loops. 200 frames are 6.25 s, longer than any
        // clip used here. A source that is already silent gives 0.
        while (s.isPlaying() && n < cap) {
            engine.Step(kFrame);
            ++n;
        }
        return n;
    }
};

TEST(AudioClip, PlaceholdersHaveExactlyTheLengthAsked) {
    // Values such as 0.35 have no exact binary form but are compared exactly, so the clip must
    // report the very length it was given.
    for (const float seconds : {0.35f, 0.125f, 1.7f, 0.001f, 2.0f}) {
        const AudioClipPtr clip = AudioClip::Placeholder("footstep", seconds);
        EXPECT_EQ(clip->length(), seconds);
        EXPECT_EQ(clip->name, "footstep");
        float peak = 0.0f;
        for (const float s : clip->samples) peak = std::max(peak, std::abs(s));
        // The loudness check leaves out very short clips such as the one of 0.001 s.
        if (seconds >= 0.1f) {
            EXPECT_GT(peak, 0.05f);   // audible, not silence
        }
        EXPECT_LE(peak, 1.0f);
    }
    // A negative length counts as zero.
    EXPECT_EQ(AudioClip::Placeholder("nothing", -1.0f)->length(), 0.0f);
    // For raw samples the length is count over rate: 22050 / 44100 = 0.5 s.
    EXPECT_EQ(AudioClip::Create("raw", std::vector<float>(22050), 44100)->length(), 0.5f);
}

TEST(AudioSource, PlaysForTheClipLengthOverPitchThenStops) {
    struct PitchCase {
        float pitch;
        int frames;   // of a 0.25 s clip
    };
    // 0.25 s is 8 frames at pitch 1. Doubling the pitch halves that to 4, halving it gives 16, and
    // -1 takes 8 again because only the magnitude affects the duration.
    for (const PitchCase c : {PitchCase{1.0f, 8}, PitchCase{2.0f, 4}, PitchCase{0.5f, 16}, PitchCase{-1.0f, 8}}) {
        SCOPED_TRACE(c.pitch);
        AudioWorld world;
        AudioSource* s = world.Source();
        s->clip = AudioClip::Placeholder("siren", 0.25f);
        s->pitch = c.pitch;
        s->Play();
        EXPECT_TRUE(s->isPlaying());
        EXPECT_EQ(world.FramesPlaying(*s), c.frames);
        ASSERT_NE(world.log.Last("siren"), nullptr);
        EXPECT_TRUE(world.log.Last("siren")->finished);
        EXPECT_EQ(world.audio.voiceCount(), 0);
    }
}

TEST(AudioSource, PitchChangedWhilePlayingChangesTheRemainingTime) {
    AudioWorld world;
    AudioSource* s = world.Source();
    s->clip = AudioClip::Placeholder("reload", 0.5f);   // 16 frames at pitch 1
    s->Play();
    world.Frames(4);
    EXPECT_FLOAT_EQ(s->time(), 0.125f);
    s->pitch = 2.0f;   // 0.375 s of clip left: 6 more frames
    // The new pitch applies only to what is left: 0.375 / 2 = 0.1875 s, which is 6 frames.
    EXPECT_EQ(world.FramesPlaying(*s), 6);
}

TEST(AudioSource, StopPauseLoopAndRestart) {
    AudioWorld world;
    AudioSource* s = world.Source();
    s->clip = AudioClip::Placeholder("alarm", 0.25f);
    s->loop = true;
    s->Play();
    world.Frames(20);   // 2.5 times round
    EXPECT_TRUE(s->isPlaying());
    // 20 frames are 0.625 s. Taking off two full rounds of 0.25 s leaves 0.125 s.
    EXPECT_FLOAT_EQ(s->time(), 0.125f);

    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    world.Frames(10);
    EXPECT_FLOAT_EQ(s->time(), 0.125f);
    s->UnPause();
    world.Frames(1);
    // The ten paused frames add nothing, so one frame after resuming the time is 0.125 + 0.03125.
    EXPECT_FLOAT_EQ(s->time(), 0.15625f);

    s->Play();   // from the start again, one voice
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    EXPECT_EQ(world.audio.voiceCount(), 1);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(world.audio.voiceCount(), 0);
    // Two calls to Play make two records. UnPause continues the old voice and adds none.
    EXPECT_EQ(world.log.Count("alarm"), 2);
    EXPECT_FALSE(world.log.Last("alarm")->playing);
    // A record is marked finished only when its voice reaches the end of the clip. A stopped voice
    // is neither playing nor finished.
    EXPECT_FALSE(world.log.Last("alarm")->finished);
    EXPECT_EQ(world.log.activeVoices(), 0);
}

TEST(AudioSource, OneShotsOverlapEachOtherAndTheClipAndAreRecorded) {
    AudioWorld world;
    AudioSource* door = world.Source("door");
    door->volume = 0.8f;
    door->clip = AudioClip::Placeholder("creak", 1.0f);
    const AudioClipPtr slam = AudioClip::Placeholder("slam", 0.125f);   // 4 frames
    const AudioClipPtr lock = AudioClip::Placeholder("lock", 0.25f);    // 8 frames

    // Moves the frame counter off zero, so that the recorded frames 3 and 5 below are meaningful.
    world.Frames(3);
    door->Play();
    door->PlayOneShot(slam, 0.5f);
    world.Frames(2);
    door->PlayOneShot(slam, 1.0f);
    door->PlayOneShot(lock);
    EXPECT_EQ(world.audio.voiceCount(), 4);

    // The first slam ends after its own length, the second two frames later; the clip goes on.
    world.Frames(2);
    // The first slam started at frame 3 and lasts 4 frames, so it is gone at frame 7. The second
    // started at frame 5 and ends at frame 9.
    EXPECT_EQ(world.audio.voiceCount(), 3);
    world.Frames(2);
    EXPECT_EQ(world.audio.voiceCount(), 2);
    EXPECT_TRUE(door->isPlaying());

    // Clearing the clip silences it but not the one-shot still sounding.
    door->clip = nullptr;
    // One-shots count as playing too, and the lock sound runs from frame 5 to frame 13.
    EXPECT_TRUE(door->isPlaying());
    world.Frames(1);
    EXPECT_EQ(world.audio.voiceCount(), 1);
    world.Frames(3);
    EXPECT_FALSE(door->isPlaying());

    const auto& plays = world.log.plays();
    ASSERT_EQ(plays.size(), 4u);
    struct Expect {
        const char* clip;
        float volume;
        bool oneShot;
        uint64_t frame;
    };
    // Records are in the order of the calls. The volume is the source's times the one-shot's: 0.8
    // * 0.5 = 0.4 for the first slam.
    const Expect expected[] = {{"creak", 0.8f, false, 3}, {"slam", 0.4f, true, 3}, {"slam", 0.8f, true, 5}, {"lock", 0.8f, true, 5}};
    for (size_t i = 0; i < plays.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(plays[i].clip, expected[i].clip);
        EXPECT_FLOAT_EQ(plays[i].volume, expected[i].volume);
        EXPECT_EQ(plays[i].oneShot, expected[i].oneShot);
        EXPECT_EQ(plays[i].frame, expected[i].frame);
        EXPECT_EQ(plays[i].sourceName, "door");
        EXPECT_EQ(plays[i].source, &door->gameObject());
        EXPECT_FALSE(plays[i].playing);
    }
    EXPECT_DOUBLE_EQ(plays[2].gameTime, 5 * kFrame);
    EXPECT_EQ(world.log.CountFrom(door->gameObject()), 4);
    EXPECT_EQ(world.log.Count("slam"), 2);
    EXPECT_EQ(world.log.LastFrom(door->gameObject())->clip, "lock");
    EXPECT_TRUE(world.log.Played("lock"));
    EXPECT_FALSE(world.log.Played("shout"));
}

TEST(AudioSource, SoundGoesOnInRealTimeWhileTheGameIsPaused) {
    AudioWorld world;
    AudioSource* s = world.Source();
    s->PlayOneShot(AudioClip::Placeholder("click", 0.125f));
    // Stops game time but not the audio: the clip still ends after 4 frames, and its record shows
    // game time 0.
    Time::SetTimeScale(0.0f);
    EXPECT_EQ(world.FramesPlaying(*s), 4);
    EXPECT_DOUBLE_EQ(world.log.Last()->gameTime, 0.0);
    // The time scale is static, so it is put back for the tests that follow.
    Time::SetTimeScale(1.0f);
}

TEST(AudioSource, SwitchedOffSourcesAreSilentAndPlayOnAwakeStartsTheClip) {
    AudioWorld world;
    AudioSource* s = world.Source();
    s->clip = AudioClip::Placeholder("radio", 1.0f);
    s->Play();
    const AudioClipPtr beep = AudioClip::Placeholder("beep", 1.0f);
    s->PlayOneShot(beep);
    s->gameObject().SetActive(false);   // stops everything it plays
    EXPECT_FALSE(s->isPlaying());
    // Playing on an inactive object is ignored: it starts no voice and, as the count of 2 below
    // shows, leaves no record.
    s->Play();
    s->PlayOneShot(beep);
    EXPECT_EQ(world.audio.voiceCount(), 0);

    s->playOnAwake = true;
    s->gameObject().SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(world.log.Count("radio"), 2);

    // A destroyed source's voices end with it.
    Destroy(&s->gameObject());
    world.Frames(1);
    EXPECT_EQ(world.audio.voiceCount(), 0);
    EXPECT_EQ(world.log.activeVoices(), 0);
}

TEST(AudioSource, PositionalSoundsFadeWithDistanceToTheListener) {
    struct GainCase {
        float distance, blend, gain;
    };
    // The gain mixes a flat 1 with the distance falloff by the blend. At distance 10 the falloff
    // is 2 / 10 = 0.2, so a blend of 0.5 gives 0.5 * 1 + 0.5 * 0.2 = 0.6.
    const GainCase cases[] = {
        {0.5f, 1.0f, 1.0f},    // inside minDistance
        {10.0f, 1.0f, 0.2f},   // minDistance / distance
        {10.0f, 0.5f, 0.6f},   // half flat
        {10.0f, 0.0f, 1.0f},   // flat
        {60.0f, 1.0f, 0.0f},   // past maxDistance
    };
    for (const GainCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " blend " << c.blend);
        AudioWorld world;
        GameObject::Create("camera")->AddComponent<AudioListener>();
        AudioSource* s = world.Source();
        s->minDistance = 2.0f;
        s->maxDistance = 50.0f;
        s->spatialBlend = c.blend;
        // The listener is never moved from the origin, so z alone is the distance.
        s->transform().SetPosition({0.0f, 0.0f, c.distance});
        s->PlayOneShot(AudioClip::Placeholder("shot", 0.5f), 1.0f);
        EXPECT_NEAR(world.log.Last()->gain, c.gain, 1e-6f);
        EXPECT_NEAR(world.audio.GainAt(*s), c.gain, 1e-6f);
    }
}

TEST(RecordingMixer, KeepsOnlyTheLatestPlays) {
    AudioWorld world;
    world.log.maxRecords = 3;
    AudioSource* s = world.Source();
    // Five plays with room for three records drop step0 and step1, leaving step2 at the front.
    for (int i = 0; i < 5; ++i) s->PlayOneShot(AudioClip::Placeholder("step" + std::to_string(i), 0.125f));
    ASSERT_EQ(world.log.plays().size(), 3u);
    EXPECT_EQ(world.log.plays().front().clip, "step2");
    // Dropping a record does not end its voice, so all five are still counted as active.
    EXPECT_EQ(world.log.activeVoices(), 5);
    world.Frames(4);
    EXPECT_EQ(world.log.activeVoices(), 0);
    world.log.Clear();
    EXPECT_EQ(world.log.Last(), nullptr);
}

}  // namespace
