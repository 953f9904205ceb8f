/*
 * Exercises a civilian's reactions to shouts, hits, stuns and death on a hand-built scene,
 * stepping an Engine frame by frame and reading the component's fields and animator flags. Most
 * tests script the number `a` first, since it is drawn in the first frame and sets how many
 * counted shouts or hits in `b` bring surrender. A state change is only a request in hostageState
 * until the next update runs its entry, so tests step a frame before checking animator flags. One
 * test uses the full player rig instead, where the animation graph and the mixer take part.
 */
#include <gtest/gtest.h>

#include "PeopleRig.h"

using namespace people_test;
using Kind = RandomScript::Kind;

namespace {

void Frames(Engine& engine, int n) {
    for (int i = 0; i < n; ++i) engine.Step(kDt);
}

// A civilian, with `a` scripted, after its first frame.
Civilian Ready(Engine& engine, RandomScript& script, int a, Vector3 at = {}) {
    // The value has to be queued before the first frame, because Start draws `a` there; the check
    // below confirms that the draw took it.
    script.Push(a);
    Civilian c = MakeCivilian(at);
    Frames(engine, 1);
    EXPECT_EQ(c.hostage->a, a);
    return c;
}

}  // namespace

// Runs with both ends of the checked range, 2 and 6, so the threshold is tested at its smallest
// and largest.
TEST(Hostage, ADrawnAtStartAfterCreationDrawsCountsExposedShoutsOnly) {
    for (const int a : {2, 6}) {
        SCOPED_TRACE(a);
        Engine engine;
        RandomScript script;
        Watcher({0, 0, 4});
        Civilian c = MakeCivilian({});
        Random::Range(0.0f, 1.0f);  // a draw made while the scene is still being created
        EXPECT_EQ(c.hostage->a, 0) << "nothing drawn before Start";
        // Queued only after the extra draw above, so that draw cannot use it up. The extra draw is
        // entry 0 of the record and the one from Start is entry 1.
        script.Push(a);
        Frames(engine, 1);
        ASSERT_EQ(script.draws().size(), 2u);
        EXPECT_EQ(script.draws()[1].kind, Kind::WholeNumber);
        EXPECT_DOUBLE_EQ(script.draws()[1].a, 2);
        EXPECT_DOUBLE_EQ(script.draws()[1].b, 6);
        EXPECT_EQ(c.hostage->checkCollider.size(), 5u);

        // Stands halfway between the civilian at z = 0 and the watcher at z = 4, cutting the line
        // between them.
        GameObject* wall = Wall({0, 0, 2}, {4, 4, 0.2f});
        // Eight shouts exceed even the largest threshold of 6, so if hidden shouts counted, the
        // civilian would give up here.
        for (int i = 0; i < 8; ++i) Hear(*c.hostage, Tags::WarnAudioCollider);
        EXPECT_EQ(c.hostage->b, 0) << "hidden: shouts do not count";
        Destroy(wall);
        Frames(engine, 1);
        // Starting at 1 gives a - 1 shouts, one for a = 2 and five for a = 6, which leaves the
        // civilian one short of giving up.
        for (int i = 1; i < a; ++i) Hear(*c.hostage, Tags::WarnAudioCollider);
        Hear(*c.hostage, Tags::AudioCollider);  // gunshot noise passes civilians by
        EXPECT_EQ(c.hostage->hostageState, HostageState::idle);
        EXPECT_EQ(c.hostage->b, a - 1);
        Hear(*c.hostage, Tags::WarnAudioCollider);
        EXPECT_EQ(c.hostage->hostageState, HostageState::surrender);
        EXPECT_FALSE(c.anim->GetBool("surrender")) << "the entry runs at the next update";
        Hear(*c.hostage, Tags::WarnAudioCollider);
        EXPECT_EQ(c.hostage->b, a) << "a second shout that frame sees the request";
        Frames(engine, 1);
        EXPECT_TRUE(c.anim->GetBool("surrender"));
        EXPECT_TRUE(c.hostage->IsInvoking("PlayAudio"));
    }
}

// The line is exactly the distance: a wall just behind the character hides nothing. Only the
// first five characters found are tested.
TEST(Hostage, ExposureLinesRunExactlyToTheCharacterAndTestFiveAtMost) {
    {
        // The inner scope ends the first engine before the second one is made, as the builders
        // create their objects in the current engine.
        Engine engine;
        RandomScript script;
        Civilian c = Ready(engine, script, 6);
        Watcher({0, 0, 4});
        // The wall spans z = 4.4 to 4.6 and the watcher stands at z = 4, so a line overshooting
        // the target by half a metre would be blocked.
        Wall({0, 0, 4.5f}, {4, 4, 0.2f});
        EXPECT_TRUE(c.hostage->IsTargeted());
    }
    Engine engine;
    RandomScript script;
    Civilian c = Ready(engine, script, 6);
    Wall({0, 0, 1.0f}, {30, 4, 0.2f});
    for (int i = 0; i < 5; ++i) Watcher({-4.0f + 2.0f * static_cast<float>(i), 0, 3});  // behind the wall
    GameObject* open = Watcher({0, 0, -3});  // in the open
    Frames(engine, 1);
    const bool targeted = c.hostage->IsTargeted();
    const auto& buffer = c.hostage->checkCollider;
    ASSERT_EQ(buffer.size(), 5u);
    bool openFound = false;
    // Six characters compete for five slots and the order of the search is not assumed. The
    // expected answer is therefore taken from the buffer: targeted only if the watcher in the open
    // got a slot.
    for (Collider* found : buffer) {
        ASSERT_NE(found, nullptr) << "the buffer is full";
        openFound = openFound || &found->gameObject() == open;
    }
    EXPECT_EQ(targeted, openFound) << "only the five found are tested";
}

// From 100 health a live hit of 20 leaves 80, while a rubber one costs 20 / 4 = 5 and leaves 95.
// With `a` at 2, a single hit raises `b` to 1 at most and cannot cause surrender.
TEST(Hostage, HitsCostHealthRubberAQuarterAndPressOnlyAnIdleCivilian) {
    struct Case {
        HostageState state;
        bool rubber;
        float health;
        int b;
    };
    const Case cases[] = {
        {HostageState::idle, false, 80.0f, 1},     {HostageState::idle, true, 95.0f, 1},
        {HostageState::flashed, false, 80.0f, 0},  {HostageState::surrender, true, 95.0f, 0},
        {HostageState::arrested, false, 80.0f, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.state));
        Engine engine;
        RandomScript script;
        Civilian c = Ready(engine, script, 2);
        c.hostage->hostageState = k.state;
        c.hostage->TakeDamage(20.0f, k.rubber);
        EXPECT_FLOAT_EQ(c.hostage->health, k.health);
        EXPECT_EQ(c.hostage->b, k.b);
    }
    Engine engine;
    RandomScript script;
    Civilian c = Ready(engine, script, 2);
    // One rubber and one live hit, to show that both kinds count toward the same threshold of 2,
    // however small the damage.
    c.hostage->TakeDamage(1.0f, true);
    c.hostage->TakeDamage(1.0f, false);
    EXPECT_EQ(c.hostage->hostageState, HostageState::surrender) << "the a-th hit gives up";
}

TEST(Hostage, AStunnedCivilianYieldsToAnUnseenShoutAndRecoveryKeepsTheCount) {
    Engine engine;
    RandomScript script;
    Civilian c = Ready(engine, script, 3);
    // One of the three needed, so a stun that reset or raised the count would show up in the check
    // after recovery.
    c.hostage->b = 1;
    c.hostage->hostageState = HostageState::flashed;
    Frames(engine, 1);
    EXPECT_TRUE(c.anim->GetBool("flashed"));
    EXPECT_TRUE(c.hostage->IsInvoking("NextState"));
    // 8 * 60 steps of 1/60 s make 8 s, long enough for the pending NextState to end the stun.
    Frames(engine, 8 * 60);
    EXPECT_EQ(c.hostage->hostageState, HostageState::idle);
    EXPECT_FALSE(c.anim->GetBool("flashed"));
    EXPECT_TRUE(c.anim->GetBool("idle"));
    EXPECT_EQ(c.hostage->b, 1) << "the count survives the stun";

    Frames(engine, 1);  // the idle request is taken up before the next stun
    c.hostage->hostageState = HostageState::flashed;
    Frames(engine, 1);
    ASSERT_TRUE(c.anim->GetBool("flashed"));
    // The scene has no watcher and `b` is still 1 of 3, so an idle civilian would ignore this
    // shout; the stun alone makes it enough.
    Hear(*c.hostage, Tags::WarnAudioCollider);  // nobody in sight
    EXPECT_EQ(c.hostage->hostageState, HostageState::surrender);
    Frames(engine, 8 * 60);
    EXPECT_EQ(c.hostage->hostageState, HostageState::surrender) << "the stun's end never undoes a surrender";
    EXPECT_TRUE(c.anim->GetBool("flashed")) << "the flag stays up when a stunned civilian gives up";
}

// The graph ranks the states, so the surrender clip runs to its event though "flashed" is up.
TEST(Hostage, TheControllerTakesAStunnedCivilianToItsArrest) {
    player_test::Rig rig;
    RandomScript script{2};
    Civilian c = MakeCivilian({0, 0, 1.2f}, rig.player);
    rig.Step();
    c.hostage->hostageState = HostageState::flashed;
    rig.Step(30);
    EXPECT_EQ(c.anim->GetCurrentAnimatorStateInfo(0).IsName("Flashed"), true);
    Hear(*c.hostage, Tags::WarnAudioCollider);
    // StepUntil gives the number of steps taken, so a result below 120 means the condition was met
    // before the limit. The clip raises its event at 0.5 s, about 30 steps in.
    EXPECT_EQ(rig.StepUntil([&] { return c.arrestBox->canInteract; }, 120) < 120, true) << "CanInteractTrue came";
    EXPECT_TRUE(c.anim->GetCurrentAnimatorStateInfo(0).IsName("Surrender"));
    rig.Step(60);
    EXPECT_TRUE(rig.mixer().Played("please_1") || rig.mixer().Played("please_2")) << "the plea, 1 s after giving up";
    c.arrestBox->BaseInteract();
    rig.Step(61);
    EXPECT_EQ(c.hostage->currentState, HostageState::arrested);
    EXPECT_TRUE(c.anim->GetCurrentAnimatorStateInfo(0).IsName("Arrested"));
    EXPECT_FALSE(c.arrestBox->canInteract);
    EXPECT_TRUE(c.report->canInteract);
    rig.Step(2);
    EXPECT_TRUE(rig.mixer().Played("surrender_1"));
}

// Covers each starting state, because the death must be scored the same way whatever the civilian
// was doing.
TEST(Hostage, ADeathInAnyStateCountsOnceLeavesTheRagdollAndRemovesTheCivilian) {
    for (const HostageState state :
         {HostageState::idle, HostageState::flashed, HostageState::surrender, HostageState::arrested}) {
        SCOPED_TRACE(static_cast<int>(state));
        Engine engine;
        RandomScript script;
        GameManager* gm = Scoreboard();
        Transform* holder = &GameObject::Create("WeaponHolder")->transform();
        script.Push(4);
        Civilian c = MakeCivilian({1, 0, 2}, nullptr, holder);
        Frames(engine, 1);
        c.hostage->hostageState = state;
        // Lets the entry of the requested state run, so the death interrupts a state that is
        // really in force.
        Frames(engine, 1);
        // The civilian is destroyed below, which would leave the raw pointers in `c` dangling. A
        // Ref can still be tested afterwards and turns false once its object is gone.
        Ref<GameObject> root = c.root;
        Ref<GameObject> ragdoll = c.ragdoll;
        // The first hit takes 100 health to 40 and the second to -20, so the rubber hit lands on
        // someone already dead; the score must still rise by one only.
        c.hostage->TakeDamage(60.0f, false);
        c.hostage->TakeDamage(60.0f, false);  // two lethal pellets of one shot
        c.hostage->TakeDamage(60.0f, true);
        EXPECT_EQ(gm->unAuthorizedForce, 1);
        Frames(engine, 1);
        EXPECT_FALSE(root);
        ASSERT_TRUE(ragdoll);
        EXPECT_TRUE(ragdoll->activeSelf());
        EXPECT_EQ(ragdoll->transform().parent(), holder);
        // The ragdoll's bone is built at height 0 and the torso at 1.2, so reading 1.2 here proves
        // that the pose was copied.
        EXPECT_NEAR(ragdoll->GetComponent<RagdollBones>()->ragdollBones[0]->position().y, 1.2f, 1e-5f)
            << "the bone took the body's pose";
    }
}
