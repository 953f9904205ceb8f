/*
 * Checks what reports and a secured gun do to the score, the sound and the scene. The first test
 * interacts with a report for each pairing of person and fate, then steps the engine and reads the
 * played clips back from the recording mixer. The second interacts with a gun and steps once to
 * see it destroyed. Both set canInteract before the BaseInteract call that is meant to count.
 */
#include <gtest/gtest.h>

#include "PeopleRig.h"
#include "interaction/PickUpGun.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingMixer.h"

using namespace people_test;

namespace {

void Frames(Engine& engine, int n) {
    for (int i = 0; i < n; ++i) engine.Step(kDt);
}

}  // namespace

// hostage × isAlive choose the list; command answers after the chosen clip's length; the
// report pays 20 once and its box goes off.
TEST(Report, SpeaksByPersonAndFateThenCommandAnswersAndPaysOnce) {
    struct Case {
        bool hostage, isAlive;
        const char* clip;
        float length;
    };
    const Case cases[] = {{true, true, "hostage arrested", 1.5f},
                          {true, false, "hostage killed", 1.25f},
                          {false, true, "hostile arrested", 0.5f},
                          {false, false, "hostile killed", 2.0f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.clip);
        Engine engine;
        AudioSystem::Of(engine);
        GameManager* gm = Scoreboard();
        GameObject* radio = GameObject::Create("radio");
        auto* source = radio->AddComponent<AudioSource>();
        source->playOnAwake = false;
        GameObject* box = GameObject::Create("report");
        auto* collider = TriggerBox(*box, {0.5f, 0.5f, 0.5f});
        auto* report = box->AddComponent<Report>();
        report->hostage = k.hostage;
        report->isAlive = k.isAlive;
        report->audioSource = source;
        report->hostageArrestedClips = {AudioClip::Placeholder("hostage arrested", 1.5f)};
        report->hostageKilledClips = {AudioClip::Placeholder("hostage killed", 1.25f)};
        report->hostileArrestedClips = {AudioClip::Placeholder("hostile arrested", 0.5f)};
        report->hostileKilledClips = {AudioClip::Placeholder("hostile killed", 2.0f)};
        report->radioClips = {AudioClip::Placeholder("copy that", 0.75f)};
        Frames(engine, 1);
        report->BaseInteract();  // unavailable: nothing
        EXPECT_EQ(gm->score, 0);
        report->canInteract = true;
        report->BaseInteract();
        // No frame runs between the two calls, so paying once cannot depend on a later step: a
        // second payment would make the score 40.
        report->BaseInteract();
        EXPECT_EQ(gm->score, 20);
        EXPECT_FALSE(collider->enabled()) << "the look no longer finds it";
        Frames(engine, 1);
        RecordingMixer& mixer = *AudioSystem::Of(engine).recording();
        EXPECT_EQ(mixer.Count(k.clip), 1);
        EXPECT_EQ(mixer.plays().size(), 1u);
        // Lengths become frames at 60 per second, with 0.5 added so the cast rounds to the
        // nearest: 1.25 s gives 75. One frame has already run, so the next 73 bring the total to
        // 74, where the answer must still be silent, and two more reach 76, by which it must have
        // played.
        const int answerFrame = static_cast<int>(k.length * 60.0f + 0.5f);
        Frames(engine, answerFrame - 2);
        EXPECT_FALSE(mixer.Played("copy that"));
        Frames(engine, 2);
        EXPECT_TRUE(mixer.Played("copy that")) << "after the chosen clip's length";
    }
}

TEST(Report, ASecuredWeaponCountsOnceAndLeavesTheScene) {
    Engine engine;
    GameManager* gm = Scoreboard();
    GameObject* gun = GameObject::Create("gun");
    auto* pickUp = gun->AddComponent<PickUpGun>();
    Frames(engine, 1);
    // The check after the step goes through this reference, which tests false once the object is
    // destroyed; the raw pointer could not tell.
    Ref<GameObject> held = gun;
    pickUp->canInteract = true;
    pickUp->BaseInteract();
    EXPECT_EQ(gm->weaponsSecured, 1);
    Frames(engine, 1);
    EXPECT_FALSE(held);
}
