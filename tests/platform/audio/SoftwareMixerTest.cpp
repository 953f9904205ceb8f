// The mix that the SDL device plays, rendered into buffers with no device: overlapping
// one-shots, pitch against length, distance gain up to the max distance, and left-right pan.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoftwareMixer.h"
#include "platform/audio/PlaceholderSynth.h"
#include "platform/core/Engine.h"
#include "platform/math/Quaternion.h"

using namespace platform;

namespace {

// The mixer runs at the clip rate, so one output frame is one clip sample at pitch 1.
constexpr int kRate = 16000;
constexpr float kFrame = 1.0f / 32.0f;   // 500 samples

AudioClipPtr Flat(const std::string& name, float seconds, float level) {
    return AudioClip::Create(name, std::vector<float>(static_cast<size_t>(std::lround(seconds * kRate)), level), kRate);
}

class MixWorld {
public:
    Engine engine;
    AudioSystem& audio = AudioSystem::Of(engine);
    SoftwareMixer* mix = nullptr;

    MixWorld() {
        auto owned = std::make_unique<SoftwareMixer>(kRate);
        mix = owned.get();
        audio.SetMixer(std::move(owned));
    }
    AudioSource* Source(Vector3 at = {}, const std::string& name = "speaker") {
        GameObject* o = GameObject::Create(name);
        o->transform().SetPosition(at);
        AudioSource* s = o->AddComponent<AudioSource>();
        s->playOnAwake = false;
        return s;
    }
    GameObject* Listener(Vector3 at, Quaternion facing = Quaternion::identity()) {
        GameObject* o = GameObject::Create("ears");
        o->transform().SetPosition(at);
        o->transform().SetRotation(facing);
        o->AddComponent<AudioListener>();
        return o;
    }
    // Interleaved stereo, left then right.
    std::vector<float> Render(int frames) {
        std::vector<float> out(static_cast<size_t>(frames) * 2, -9.0f);
        mix->Render(out.data(), frames);
        return out;
    }
    static int SoundingFrames(const std::vector<float>& out) {
        int n = 0;
        for (size_t i = 0; i < out.size(); i += 2) n += (out[i] != 0.0f || out[i + 1] != 0.0f) ? 1 : 0;
        return n;
    }
};

TEST(SoftwareMixer, OneShotsOverlapAndEachEndsOnItsOwn) {
    MixWorld world;
    AudioSource* s = world.Source();
    s->PlayOneShot(Flat("short", 0.25f, 0.25f));
    s->PlayOneShot(Flat("long", 1.0f, 0.5f));
    EXPECT_EQ(world.mix->voiceCount(), 2);

    const std::vector<float> both = world.Render(400);
    for (size_t i = 0; i < both.size(); ++i) ASSERT_FLOAT_EQ(both[i], 0.75f) << i;

    // The short one ends after 8 frames of 1/32 s; the long one plays on alone.
    for (int i = 0; i < 8; ++i) world.engine.Step(kFrame);
    EXPECT_EQ(world.mix->voiceCount(), 1);
    const std::vector<float> one = world.Render(400);
    for (size_t i = 0; i < one.size(); ++i) ASSERT_FLOAT_EQ(one[i], 0.5f) << i;
}

TEST(SoftwareMixer, PitchChangesHowLongTheClipSounds) {
    struct Case {
        float pitch;
        int frames;   // of a 0.5 s clip (8000 samples)
    };
    for (const Case c : {Case{1.0f, 8000}, Case{2.0f, 4000}, Case{0.5f, 16000}, Case{-1.0f, 8000}}) {
        SCOPED_TRACE(c.pitch);
        MixWorld world;
        AudioSource* s = world.Source();
        s->clip = Flat("tone", 0.5f, 0.5f);
        s->pitch = c.pitch;
        s->Play();
        // The whole clip in one buffer, with room to spare: it sounds for length / pitch.
        EXPECT_EQ(MixWorld::SoundingFrames(world.Render(20000)), c.frames);
    }
}

TEST(SoftwareMixer, BackwardsPitchStartsFromTheEnd) {
    MixWorld world;
    std::vector<float> ramp(1000);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 1000.0f;
    AudioSource* s = world.Source();
    s->clip = AudioClip::Create("ramp", ramp, kRate);
    s->pitch = -1.0f;
    s->Play();
    const std::vector<float> out = world.Render(4);
    EXPECT_FLOAT_EQ(out[0], 0.999f);
    EXPECT_FLOAT_EQ(out[2], 0.998f);
}

TEST(SoftwareMixer, DistanceFadesToSilenceAtTheMaxDistance) {
    struct Case {
        float distance;
        float gain;   // min distance 1, max 10
    };
    for (const Case c : {Case{0.5f, 1.0f}, Case{2.0f, 0.5f}, Case{10.0f, 0.1f}, Case{10.5f, 0.0f}, Case{40.0f, 0.0f}}) {
        SCOPED_TRACE(c.distance);
        MixWorld world;
        world.Listener({0, 0, 0});
        AudioSource* s = world.Source({0, 0, c.distance});
        s->spatialBlend = 1.0f;
        s->minDistance = 1.0f;
        s->maxDistance = 10.0f;
        s->PlayOneShot(Flat("hum", 1.0f, 0.5f));
        const std::vector<float> out = world.Render(64);
        EXPECT_NEAR(out[0], 0.5f * c.gain, 1e-5f);
        EXPECT_NEAR(out[1], 0.5f * c.gain, 1e-5f);   // straight ahead: both ears alike
    }
}

TEST(SoftwareMixer, ASoundThatMovesPastTheMaxDistanceFallsSilent) {
    MixWorld world;
    world.Listener({0, 0, 0});
    AudioSource* s = world.Source({0, 0, 2});
    s->spatialBlend = 1.0f;
    s->maxDistance = 10.0f;
    s->clip = Flat("engine", 1.0f, 0.5f);
    s->loop = true;
    s->Play();
    EXPECT_NEAR(world.Render(8)[0], 0.25f, 1e-5f);
    s->transform().SetPosition({0, 0, 11});
    world.engine.Step(kFrame);   // the frame hands the mixer the new gain
    EXPECT_EQ(MixWorld::SoundingFrames(world.Render(256)), 0);
    EXPECT_TRUE(s->isPlaying());   // still playing, just out of earshot
}

TEST(SoftwareMixer, PanFollowsWhereTheSoundIsFromTheListener) {
    struct Case {
        Vector3 at;
        float yaw;     // the listener's
        float blend;
        float left, right;   // of the source's level after distance
    };
    const Case cases[] = {
        {{5, 0, 0}, 0.0f, 1.0f, 0.0f, 1.0f},     // on the right
        {{-5, 0, 0}, 0.0f, 1.0f, 1.0f, 0.0f},    // on the left
        {{5, 0, 0}, 180.0f, 1.0f, 1.0f, 0.0f},   // turned round, the right is the left
        {{0, 0, 5}, 90.0f, 1.0f, 1.0f, 0.0f},    // facing +x, +z lies to the left
        {{5, 0, 0}, 0.0f, 0.5f, 0.5f, 1.0f},     // half positional: half panned
        {{5, 0, 0}, 0.0f, 0.0f, 1.0f, 1.0f},     // flat: in the middle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.z << " yaw " << c.yaw << " blend " << c.blend);
        MixWorld world;
        world.Listener({0, 0, 0}, Quaternion::Euler(0.0f, c.yaw, 0.0f));
        AudioSource* s = world.Source(c.at);
        s->spatialBlend = c.blend;
        s->maxDistance = 100.0f;
        s->PlayOneShot(Flat("knock", 1.0f, 0.5f));
        world.engine.Step(kFrame);   // the listener's pose reaches the mixer at the frame's end
        const float level = 0.5f * world.audio.GainAt(*s);
        const std::vector<float> out = world.Render(8);
        EXPECT_NEAR(out[0], level * c.left, 1e-5f);
        EXPECT_NEAR(out[1], level * c.right, 1e-5f);
    }
}

TEST(SoftwareMixer, PausedAndStoppedVoicesFallSilentAndTheSumIsClipped) {
    MixWorld world;
    AudioSource* s = world.Source();
    s->clip = Flat("drone", 1.0f, 0.8f);
    s->Play();
    s->PlayOneShot(Flat("bang", 1.0f, 0.8f));
    // Two voices at 0.8 would reach 1.6: the output stays within [-1, 1].
    EXPECT_FLOAT_EQ(world.Render(4)[0], 1.0f);
    s->Pause();
    world.engine.Step(kFrame);
    EXPECT_EQ(MixWorld::SoundingFrames(world.Render(64)), 0);
    s->UnPause();
    world.engine.Step(kFrame);
    EXPECT_FLOAT_EQ(world.Render(4)[0], 1.0f);
    s->Stop();
    EXPECT_EQ(world.mix->voiceCount(), 0);
    EXPECT_EQ(MixWorld::SoundingFrames(world.Render(64)), 0);
}

TEST(PlaceholderSynth, EachFamilySoundsItsOwnWayAtExactlyItsLength) {
    const char* names[] = {"footstep_1", "landing_1", "gunshot", "door_creak", "door_slam", "shout_hands_up", "radio"};
    std::vector<AudioClipPtr> clips;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const AudioClipPtr clip = AudioClip::Placeholder(name, 0.4f);
        EXPECT_EQ(clip->length(), 0.4f);
        float peak = 0.0f;
        for (const float s : clip->samples) {
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::fabs(s));
        }
        EXPECT_GT(peak, 0.05f);
        EXPECT_LE(peak, 1.0f);
        // No click at either end.
        EXPECT_LT(std::fabs(clip->samples.front()), 0.05f);
        EXPECT_LT(std::fabs(clip->samples.back()), 0.05f);
        EXPECT_EQ(AudioClip::Placeholder(name, 0.4f)->samples, clip->samples);   // the same every run
        clips.push_back(clip);
    }
    for (size_t a = 0; a < clips.size(); ++a)
        for (size_t b = a + 1; b < clips.size(); ++b) EXPECT_NE(clips[a]->samples, clips[b]->samples) << names[a] << " " << names[b];
}

}  // namespace
