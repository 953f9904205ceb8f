/*
 * Steps a bomb through the player rig to check a single timed blast, a blast in the middle of an
 * arrest, and a defusal that lets a bomb mission end. Each test gets its bomb from MakeBomb,
 * advances frames, then reads the player's health, the bomb's fields, the mixer or the
 * GameManager. Damage, death and the manager's reaction fall in different frames, so the number of
 * steps between checks matters.
 */
#include <gtest/gtest.h>

#include "PeopleRig.h"
#include "interaction/C4.h"

using people_test::Civilian;
using people_test::MakeCivilian;
using player_test::Rig;
using namespace platform;

namespace {

// The tick's range of 8 differs from the 500 expected after the blast, and the volume of 0.8 comes
// back as the blast's volume scale.
C4* MakeBomb(Rig& rig, float timeToExplode) {
    GameObject* bomb = GameObject::Create("C4");
    auto* source = bomb->AddComponent<AudioSource>();
    source->clip = AudioClip::Placeholder("bomb tick", 1.0f);
    source->loop = true;
    source->maxDistance = 8.0f;
    auto* c4 = bomb->AddComponent<C4>();
    c4->player = rig.player;
    c4->audioSource = source;
    c4->clip = AudioClip::Placeholder("bomb blast", 2.0f);
    c4->volume = 0.8f;
    c4->timeToExplode = timeToExplode;
    return c4;
}

}  // namespace

// With timeToExplode 60 the blast comes in the first frame whose time reaches 60 s, once.
TEST(C4, GoesOffOnceInTheFirstFrameAtItsTime) {
    Rig rig;
    C4* c4 = MakeBomb(rig, 60.0f);
    AudioSource* source = c4->audioSource.get();
    float before = rig.player->health;
    int blasts = 0;
    // 62 s at 60 frames a second: the two seconds past the blast would show a second one.
    for (int frame = 0; frame < 62 * 60; ++frame) {
        // Read before the step, so in the blast's frame it is still below 60 while c4->timer has
        // reached it.
        const float timer = c4->timer;
        rig.Step();
        if (rig.player->health < before - 500.0f) {
            ++blasts;
            EXPECT_LT(timer, 60.0f);
            EXPECT_GE(c4->timer, 60.0f);
        }
        before = rig.player->health;
    }
    EXPECT_EQ(blasts, 1);
    EXPECT_FALSE(c4->doOnce);
    EXPECT_EQ(source->clip, nullptr) << "the tick stops";
    EXPECT_FLOAT_EQ(source->maxDistance, 500.0f);
    EXPECT_EQ(rig.mixer().Count("bomb blast"), 1);
    EXPECT_FLOAT_EQ(rig.mixer().Last("bomb blast")->volumeScale, 0.8f);
    EXPECT_FALSE(rig.player->isAlive);
}

// The player notices death in normal control only: a blast during an arrest counts once the
// arrest lets go, at 2.7 s.
TEST(C4, ABlastDuringAnArrestKillsWhenTheArrestEnds) {
    Rig rig;
    RandomScript script{2};
    GameManager* gm = people_test::Scoreboard();
    gm->player = rig.player;
    Civilian c = MakeCivilian({0, 0, 1.2f}, rig.player);
    rig.Step();
    c.arrestBox->canInteract = true;
    // The 1.5 s fuse puts the blast near frame 90 after the press; the 120 steps end between it
    // and the release at frame 162.
    C4* c4 = MakeBomb(rig, 1.5f);
    c.arrestBox->BaseInteract();
    rig.Step(120);
    EXPECT_LT(rig.player->health, 0.0f);
    EXPECT_TRUE(rig.player->isAlive) << "still arresting";
    rig.StepUntil([&] { return !rig.player->arresting; });
    // One frame of normal control for the player to notice its health; the step after the next
    // checks lets the manager see the death.
    rig.Step();
    EXPECT_FALSE(rig.player->isAlive);
    EXPECT_FALSE(c4->doOnce);
    rig.Step();
    EXPECT_FALSE(gm->doOnce) << "the manager saw the death";
    EXPECT_TRUE(gm->IsInvoking("ShowGameOverPanel"));
}

// A bomb mission ends only once the bomb is gone: the manager's frame after the defusal.
TEST(C4, DefusalGatesTheEndOfABombMission) {
    Rig rig;
    GameObject* point = GameObject::Create("bomb point");
    point->transform().SetPosition({3, 0, 4});
    C4* c4 = MakeBomb(rig, 600.0f);
    GameObject* panel = GameObject::Create("EndMissionPanel");
    panel->SetActive(false);
    GameManager* gm = nullptr;
    {
        ActivationBatch batch(rig.engine);
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        gm->bombMode = true;
        gm->c4 = &c4->gameObject();
        gm->bombTransforms = {&point->transform()};
        gm->EndMissionPanel = panel;
        // With no agents left, the bomb alone keeps the panel shut during the 30 frames below.
        gm->noOfAgents = 0;
    }
    EXPECT_EQ(c4->transform().position(), Vector3(3, 0, 4)) << "placed at a bomb point";
    rig.Step(30);
    EXPECT_FALSE(panel->activeSelf());
    c4->BaseInteract();
    rig.Step();
    EXPECT_FALSE(panel->activeSelf()) << "the bomb goes at the end of the frame";
    rig.Step();
    EXPECT_TRUE(panel->activeSelf());
}
