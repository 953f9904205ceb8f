/*
 * Checks how a camera shaker adds decaying bounces to a camera's local pose and takes them away
 * again. A small world places a camera at a known rest pose, the tests start shakes on it, step
 * the engine at 60 frames a second, and compare the pose with the rest pose plus the offsets the
 * shaker reports. Where a shake has ended the comparison is exact, because the pose must be
 * restored and not just come close. The current shaker and the time scale are shared beyond a
 * single world, so tests that touch them leave them as they were.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/assets/AssetReader.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/packages/CameraShaker.h"

namespace {

using platform::BounceShake;
using platform::CameraShaker;
using platform::Quaternion;
using platform::ShakeParameters;
using platform::Vector3;

constexpr float kStep = 1.0f / 60.0f;

// The influences differ on each axis, so a mix-up of axes would change the results. The position
// influence has length sqrt(0.01 + 0.04 + 0.0025), about 0.229 m, which is the largest swing at
// magnitude 1.
ShakeParameters Params(float magnitude = 1.0f, float duration = 0.5f, int bounces = 5, float roughness = 0.5f) {
    ShakeParameters p;
    p.magnitude = magnitude;
    p.duration = duration;
    p.numBounces = bounces;
    p.roughness = roughness;
    p.positionInfluence = {0.1f, 0.2f, 0.05f};
    p.rotationInfluence = {2.0f, 3.0f, 1.0f};
    return p;
}

// A camera on a head 1.6 m up, turned a little, with a shaker on it.
struct ShakeWorld {
    // Declared first, so it exists before the constructor creates the camera and is destroyed
    // after the other members.
    platform::Engine engine;
    CameraShaker* shaker = nullptr;
    const Vector3 restPosition{0.3f, 1.6f, -0.2f};
    const Quaternion restRotation = Quaternion::Euler(10, 30, 0);

    // The rest pose is already set when this body runs, since members are initialised first;
    // MakeCamera reads it.
    ShakeWorld() { shaker = MakeCamera("camera"); }
    CameraShaker* MakeCamera(const std::string& name) {
        auto* camera = platform::GameObject::Create(name);
        // The pose is in place before the shaker is added, so the component never meets the camera
        // anywhere else.
        camera->transform().localPosition = restPosition;
        camera->transform().localRotation = restRotation;
        return camera->AddComponent<CameraShaker>();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(kStep);
    }
    Vector3 position() const { return shaker->transform().localPosition; }
    Quaternion rotation() const { return shaker->transform().localRotation; }
};

TEST(CameraShaker, ShakeDecaysToZeroAndLeavesThePoseExactlyAsItWas) {
    ShakeWorld w;
    w.Step();
    // The shake starts at the camera's own position, so distance takes nothing off its strength.
    ASSERT_TRUE(w.shaker->Shake(Params(), w.shaker->transform().position()));
    float peakFirstHalf = 0.0f, peakSecondHalf = 0.0f;
    bool moved = false;
    const int frames = static_cast<int>(0.5f / kStep);
    // Stops short of the shake's end, so that the samples all fall while it is playing; the end is
    // checked after the loop.
    for (int f = 1; f < frames - 1; ++f) {
        w.Step();
        const float t = static_cast<float>(f) * kStep;
        const float size = w.shaker->positionOffset.magnitude();
        // Never outside the envelope, which falls in a straight line to nothing.
        const float bound = (1.0f - t / 0.5f) * Vector3{0.1f, 0.2f, 0.05f}.magnitude();
        // Half way through, at t = 0.25 s, the bound is 0.5 * 0.229, about 0.115 m. The small
        // allowance covers float rounding.
        EXPECT_LE(size, bound + 1e-4f) << "at " << t;
        (t < 0.25f ? peakFirstHalf : peakSecondHalf) = std::max(t < 0.25f ? peakFirstHalf : peakSecondHalf, size);
        moved = moved || w.position() != w.restPosition;
        // Ties the reported offset to the real camera: it stands away from rest by that much and
        // no more, so offsets do not pile up from frame to frame.
        EXPECT_NEAR(Vector3::Distance(w.position(), w.restPosition), size, 1e-5f);
    }
    EXPECT_TRUE(moved);
    EXPECT_GT(peakFirstHalf, peakSecondHalf);
    // Carries the clock past 0.5 s, after which the slot must be free and the pose exactly the one
    // from before.
    w.Step(3);
    EXPECT_EQ(w.shaker->activeShakes(), 0);
    EXPECT_EQ(w.shaker->positionOffset, Vector3::zero());
    EXPECT_EQ(w.position(), w.restPosition);
    EXPECT_EQ(w.rotation(), w.restRotation);
}

TEST(CameraShaker, FartherShakesAreWeakerAndBeyondTheLastDistanceNothingShakes) {
    struct Case {
        float distance;
        float strength;
    };
    // Full strength up to 2 m, then a straight line down to zero at 30 m. At 9 m that is (30 - 9)
    // / 28 = 0.75, at 16 m 14 / 28 = 0.5.
    const Case cases[] = {{0, 1}, {2, 1}, {9, 0.75f}, {16, 0.5f}, {29, 1.0f / 28.0f}, {30, 0}, {500, 0}};
    ShakeWorld w;
    const Vector3 camera = w.shaker->transform().position();
    for (const Case& c : cases)
        EXPECT_NEAR(w.shaker->StrengthAt(camera + Vector3{0, 0, c.distance}), c.strength, 1e-4f) << c.distance;
    // A shake too far away to be felt, or one with no magnitude, is refused and takes up no slot.
    EXPECT_FALSE(w.shaker->Shake(Params(), camera + Vector3{0, 0, 31}));
    EXPECT_FALSE(w.shaker->Shake(Params(0.0f), camera));
    EXPECT_EQ(w.shaker->activeShakes(), 0);

    // The same shake 16 m away swings exactly half as far, frame by frame.
    CameraShaker* far = w.MakeCamera("far");
    w.Step();
    ASSERT_TRUE(w.shaker->Shake(Params(), camera));
    // Both cameras stand at the same rest pose, so this source is 16 m from the second one too.
    // The comparison below holds as long as strength scales the swing and does not alter its path.
    ASSERT_TRUE(far->Shake(Params(), camera + Vector3{0, 0, 16}));
    for (int f = 0; f < 20; ++f) {
        w.Step();
        const Vector3 near = w.shaker->positionOffset;
        const Vector3 half = far->positionOffset;
        EXPECT_NEAR(half.x, near.x * 0.5f, 1e-6f);
        EXPECT_NEAR(half.y, near.y * 0.5f, 1e-6f);
        EXPECT_NEAR(far->rotationOffset.y, w.shaker->rotationOffset.y * 0.5f, 1e-5f);
    }
}

TEST(CameraShaker, TwoShakesAddUp) {
    ShakeWorld w;
    w.Step();
    // These two are kept in the test as a reference. They are advanced by hand with the same step
    // as the engine, and their sum is what the shaker must show.
    BounceShake a(Params(1.0f, 0.4f, 3, 0.2f), 1.0f, 11);
    BounceShake b(Params(2.0f, 0.7f, 6, 0.9f), 0.5f, 22);
    w.shaker->Add(a);
    w.shaker->Add(b);
    // Fifty frames are about 0.83 s, so the loop also covers the stretch from 0.4 s to 0.7 s,
    // where one shake is over and the other still runs.
    for (int f = 0; f < 50; ++f) {
        w.Step();
        a.Advance(kStep);
        b.Advance(kStep);
        const Vector3 sum = a.positionOffset() + b.positionOffset();
        const Vector3 turn = a.rotationOffset() + b.rotationOffset();
        SCOPED_TRACE("frame " + std::to_string(f));
        EXPECT_NEAR(Vector3::Distance(w.shaker->positionOffset, sum), 0.0f, 1e-6f);
        EXPECT_NEAR(Vector3::Distance(w.shaker->rotationOffset, turn), 0.0f, 1e-5f);
        EXPECT_NEAR(Vector3::Distance(w.position(), w.restPosition + sum), 0.0f, 1e-5f);
        // The turn is multiplied on the right of the rest rotation, so it acts in the camera's own
        // axes.
        EXPECT_NEAR(Quaternion::Angle(w.rotation(), w.restRotation * Quaternion::Euler(turn)), 0.0f, 0.05f);
    }
    EXPECT_EQ(w.shaker->activeShakes(), 0);   // both over after 0.7 s
    EXPECT_EQ(w.position(), w.restPosition);
}

TEST(CameraShaker, FrozenWhileTheTimeScaleIsZero) {
    ShakeWorld w;
    w.Step();
    // The static call reaches the current shaker. The origin is about 1.64 m from the camera,
    // inside the 2 m of full strength.
    ASSERT_TRUE(CameraShaker::ShakeAt(Params(), Vector3::zero()));
    w.Step(5);
    const Vector3 held = w.position();
    const Quaternion heldRotation = w.rotation();
    // Without a visible offset at this moment, the frozen checks below would pass for a shaker
    // that does nothing.
    ASSERT_NE(held, w.restPosition);
    platform::Time::SetTimeScale(0.0f);
    for (int f = 0; f < 30; ++f) {
        // The engine keeps stepping while scaled time stands still, so the shaker must hold its
        // offset and neither advance nor reset it.
        w.Step();
        EXPECT_EQ(w.position(), held);
        EXPECT_EQ(w.rotation(), heldRotation);
    }
    platform::Time::SetTimeScale(1.0f);
    w.Step();
    EXPECT_NE(w.position(), held);
    // With the frames before the pause this makes 46 unfrozen ones, about 0.77 s, enough to end a
    // shake of 0.5 s.
    w.Step(40);
    EXPECT_EQ(w.position(), w.restPosition);
}

// Moves its object every frame, as a head bob does.
class Bob : public platform::Component {
public:
    // Public so that a test can work out the same position from the same clock.
    float t = 0.0f;
    void Update() override {
        t += platform::Time::deltaTime();
        // Writes the whole position and does not add to it, so whatever offset the shaker left
        // there in the frame before is overwritten.
        transform().localPosition = Vector3{0, 1.6f + 0.01f * std::sin(t * 9.0f), 0};
    }
};

TEST(CameraShaker, RidesOnTopOfWhateverElseMovesTheCamera) {
    ShakeWorld w;
    Bob* bob = w.shaker->gameObject().AddComponent<Bob>();
    w.Step();
    ASSERT_TRUE(w.shaker->Shake(Params(), Vector3::zero()));
    for (int f = 0; f < 60; ++f) {
        w.Step();
        const Vector3 bobbed{0, 1.6f + 0.01f * std::sin(bob->t * 9.0f), 0};
        // A shaker that took its old offset off a position already rewritten would drift away from
        // the bob, and this would catch it.
        EXPECT_NEAR(Vector3::Distance(w.position(), bobbed + w.shaker->positionOffset), 0.0f, 1e-6f);
    }
    EXPECT_EQ(w.shaker->activeShakes(), 0);
    // Exact once the shake is over: the shaker must leave the position as the other component
    // wrote it and not pull it back to the old rest.
    EXPECT_EQ(w.position(), (Vector3{0, 1.6f + 0.01f * std::sin(bob->t * 9.0f), 0}));
    EXPECT_EQ(w.rotation(), w.restRotation);   // nobody turns it: restored exactly
}

TEST(CameraShaker, InstanceIsTheNewestEnabledShaker) {
    // No shaker exists yet, so there is no instance and the static call reports that nothing was
    // shaken.
    EXPECT_EQ(CameraShaker::Instance(), nullptr);
    EXPECT_FALSE(CameraShaker::ShakeAt(Params(), Vector3::zero()));
    {
        ShakeWorld w;
        EXPECT_EQ(CameraShaker::Instance(), w.shaker);
        CameraShaker* second = w.MakeCamera("second");
        EXPECT_EQ(CameraShaker::Instance(), second);
        // Switching off the newest hands the role back to the one before it.
        second->gameObject().SetActive(false);
        EXPECT_EQ(CameraShaker::Instance(), w.shaker);
        // Switched off mid-shake: back at rest at once, nothing left to play.
        w.Step();
        ASSERT_TRUE(w.shaker->Shake(Params(), Vector3::zero()));
        w.Step(3);
        ASSERT_NE(w.position(), w.restPosition);
        w.shaker->SetEnabled(false);
        // No step comes between switching off and this check: the pose is restored inside the
        // call.
        EXPECT_EQ(w.position(), w.restPosition);
        EXPECT_EQ(w.shaker->activeShakes(), 0);
    }
    // The world is gone with the block above, and the shared pointer must not outlive its shaker.
    EXPECT_EQ(CameraShaker::Instance(), nullptr);
}

TEST(CameraShaker, SlotsAreBoundedAndTheOldestGivesWay) {
    ShakeWorld w;
    w.Step();
    for (int i = 0; i < CameraShaker::kMaxShakes + 5; ++i) {
        // A full set of slots still accepts a new shake. Each lasts at least a second while a new
        // one starts every frame, so the slots fill up instead of emptying as fast as they are
        // taken.
        EXPECT_TRUE(w.shaker->Shake(Params(1.0f, 1.0f + 0.01f * static_cast<float>(i)), Vector3::zero()));
        w.Step();
    }
    EXPECT_EQ(w.shaker->activeShakes(), CameraShaker::kMaxShakes);
}

TEST(ShakeParameters, ReadFromAnAsset) {
    const auto good = platform::AssetReader::FromString(
        R"({"magnitude":2,"numBounces":7,"rotationInfluence":[4,5,6]})", "player.json");
    const ShakeParameters p = ShakeParameters::Read(good);
    ASSERT_TRUE(good.Finish().ok());
    EXPECT_EQ(p.magnitude, 2.0f);
    EXPECT_EQ(p.numBounces, 7);
    EXPECT_EQ(p.rotationInfluence, (Vector3{4, 5, 6}));
    // Keys absent from the asset keep the value of a default-constructed set.
    EXPECT_EQ(p.duration, ShakeParameters{}.duration);

    const auto bad = platform::AssetReader::FromString(R"({"kick":{"roughness":2}})", "player.json");
    // The values read are not needed: the error is recorded in the reader and comes out of Finish,
    // with the path that leads to the bad key.
    ShakeParameters::Read(bad.Object("kick"));
    EXPECT_EQ(bad.Finish().message, "player.json: kick.roughness: must be at most 1, got 2");
}

}  // namespace
