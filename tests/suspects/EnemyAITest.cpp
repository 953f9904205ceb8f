/*
 * Checks a suspect's decisions one at a time, then in a whole fight. A scripted random source
 * supplies the draws and records their bounds, so a test can fix an outcome and also prove that no
 * draw was taken. Writing enemyState only requests a state; its entry runs in a later engine frame
 * and shows in currentEnemyState. Many tests therefore call a reaction directly, with no frame in
 * between, to see its request alone. Engine and script are created before the suspect because its
 * creation already takes the morale draw.
 */
#include <gtest/gtest.h>

#include "SuspectRig.h"

using namespace suspect_test;
using Kind = RandomScript::Kind;

// The script feeds 0.7 to the morale, then 5 and 3 to the two entries into surrender.
TEST(EnemyAI, MoraleIsDrawnAtCreationAndEntriesRunOnceAtTheNextCheck) {
    Engine engine;
    RandomScript script{0.7, 5, 3};
    Suspect s = MakeSuspect({}, EnemyType::agressive);
    EXPECT_FLOAT_EQ(s.ai->morale, 0.7f);
    ASSERT_EQ(script.draws().size(), 1u);
    EXPECT_EQ(script.draws()[0].kind, Kind::RangeFloat);
    // The bound is a float widened to double, so it is compared with 0.45f; a plain 0.45 would
    // differ by more than the check allows.
    EXPECT_DOUBLE_EQ(script.draws()[0].a, 0.45f);
    EXPECT_DOUBLE_EQ(script.draws()[0].b, 1.0f);

    s.ai->enemyState = EnenmyState::surrender;
    Frames(engine, 2);  // requested twice over: one entry
    EXPECT_TRUE(s.anim->GetBool("handsUp"));
    ASSERT_EQ(script.draws().size(), 2u);
    EXPECT_EQ(script.draws()[1].kind, Kind::WholeNumber);
    EXPECT_DOUBLE_EQ(script.draws()[1].a, 2);
    EXPECT_DOUBLE_EQ(script.draws()[1].b, 9);
    // The frame spent in idle makes the next surrender request a change of state; without it the
    // standing request would run no second entry and the third draw would be missing.
    s.ai->enemyState = EnenmyState::idle;
    Frames(engine, 1);
    s.ai->enemyState = EnenmyState::surrender;
    Frames(engine, 1);
    EXPECT_EQ(script.draws().size(), 3u) << "left and re-entered: the entry runs again";
    EXPECT_TRUE(s.ai->IsInvoking("NextState"));
}

// Rows come in pairs on either side of a limit: an exposed suspect draws its gun at 34 but not at
// 35 for a gunshot, and at 40 but not at 41 for a shout, where it surrenders instead. An exposed
// suspect loses 0.02 morale to a gunshot whatever the draw, while a hidden unarmed one loses
// 0.0025 only when it reacts.
TEST(EnemyAI, NoiseAndShoutsReactByExposureTemperamentAndDraws) {
    struct Case {
        const char* what;
        std::string_view tag;
        bool exposed, equipped, canShoot;
        EnemyType type;
        EnenmyState before;
        double draw;  // -1: no draw expected
        EnenmyState after;
        float moraleChange;
    };
    const EnemyType n = EnemyType::normal, g = EnemyType::agressive;
    const EnenmyState idle = EnenmyState::idle, equip = EnenmyState::equip, walk = EnenmyState::walk,
                      surrender = EnenmyState::surrender, flashed = EnenmyState::flashed;
    const Case cases[] = {
        {"gunshot, exposed, 34", Tags::AudioCollider, true, false, false, n, idle, 34, equip, -0.02f},
        {"gunshot, exposed, 35", Tags::AudioCollider, true, false, false, n, idle, 35, idle, -0.02f},
        {"gunshot, hidden, unarmed, 29", Tags::AudioCollider, false, false, false, n, idle, 29, equip, -0.0025f},
        {"gunshot, hidden, unarmed, 30", Tags::AudioCollider, false, false, false, n, idle, 30, idle, 0.0f},
        {"gunshot, hidden, armed, aggressive, 19", Tags::AudioCollider, false, true, true, g, idle, 19, walk, 0.0f},
        {"gunshot, hidden, armed, aggressive, before firing", Tags::AudioCollider, false, true, false, g, idle, -1, idle, 0.0f},
        {"gunshot, hidden, armed, normal", Tags::AudioCollider, false, true, true, n, idle, -1, idle, 0.0f},
        {"gunshot while surrendered", Tags::AudioCollider, true, false, false, n, surrender, -1, surrender, 0.0f},
        {"shout, exposed, 40", Tags::WarnAudioCollider, true, false, false, n, idle, 40, equip, -0.1f},
        {"shout, exposed, 41", Tags::WarnAudioCollider, true, false, false, n, idle, 41, surrender, -0.1f},
        {"shout, hidden", Tags::WarnAudioCollider, false, false, false, n, idle, -1, idle, -0.01f},
        {"shout while stunned", Tags::WarnAudioCollider, true, false, false, n, flashed, -1, surrender, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        RandomScript script{0.8};
        Suspect s = MakeSuspect({}, c.type);
        if (c.exposed) Officer({0, 0, -3});  // behind the suspect: exposed, not seen
        // This frame runs before the fields are set by hand, so the suspect's own update cannot
        // change them before Hear is called.
        Frames(engine, 1);
        s.ai->equipped = c.equipped;
        s.ai->canShoot = c.canShoot;
        s.ai->enemyState = c.before;
        if (c.draw >= 0) script.Push(c.draw);
        // Clears the record only: the value just pushed stays queued for Hear, and the morale draw
        // from creation is not counted.
        script.ClearDraws();
        Hear(*s.ai, c.tag, {4, 0, 4});
        EXPECT_EQ(s.ai->enemyState, c.after);
        EXPECT_NEAR(s.ai->morale, 0.8f + c.moraleChange, 1e-6f);
        // A reaction that needs no chance must take no draw, since an extra one would shift every
        // scripted value after it.
        EXPECT_EQ(script.draws().size(), c.draw >= 0 ? 1u : 0u);
        if (c.after == walk) {
            EXPECT_EQ(s.ai->heardPosition, Vector3(4, 0, 4));
        }
    }
}

// Morale of exactly 0.2 already surrenders, even with the gun in hand. Just above it, at 0.21,
// being equipped decides between shooting and drawing the gun first.
TEST(EnemyAI, OnSightItFightsAboveTheMoraleLineAndSurrendersOnIt) {
    const struct {
        float morale;
        bool equipped;
        EnenmyState after;
    } cases[] = {{0.2f, true, EnenmyState::surrender}, {0.21f, false, EnenmyState::equip}, {0.21f, true, EnenmyState::shoot}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.morale);
        Engine engine;
        Suspect s = MakeSuspect();
        SwatAI* officer = Officer({0, 0, 5});
        Target(s, officer->gameObject());
        s.ai->morale = c.morale;
        s.ai->equipped = c.equipped;
        // Called directly, so one decision is seen before any state entry can run.
        s.ai->IdleState();
        EXPECT_EQ(s.ai->enemyState, c.after);
    }
}

TEST(EnemyAI, AStunEndsBySightAndArmsAndNeverUndoesASurrender) {
    Engine engine;
    RandomScript script{0.9};
    Suspect s = MakeSuspect({}, EnemyType::agressive);
    Officer({0, 0, -3});
    s.ai->enemyState = EnenmyState::flashed;
    Frames(engine, 1);
    EXPECT_TRUE(s.ai->flashed);
    EXPECT_TRUE(s.ai->IsInvoking("CheckNextState"));
    // Called by hand instead of waiting out the stun; the scheduled call is still pending.
    s.ai->CheckNextState();
    EXPECT_EQ(s.ai->enemyState, EnenmyState::surrender) << "unarmed and still exposed";

    // An aggressive suspect stunned once stays surrendered.
    script.Push(2);
    // Enters the surrender, which takes the pushed 2 as its whole-number draw.
    Frames(engine, 1);
    // A marker value: a resumption would restore morale to 1, so 0.3 left untouched shows that
    // NextState did nothing.
    s.ai->morale = 0.3f;
    s.ai->NextState();
    EXPECT_FLOAT_EQ(s.ai->morale, 0.3f);
    EXPECT_FALSE(s.ai->IsInvoking("GoToShoot"));

    // Arrested within the stun's 8 s: the stun's call leaves it arrested.
    s.ai->arrested = true;
    s.ai->enemyState = EnenmyState::arrested;
    s.ai->CheckNextState();
    EXPECT_EQ(s.ai->enemyState, EnenmyState::arrested);
}

TEST(EnemyAI, ShotsDrawHorizontalThenVerticalAsPassedAndActByWhatIsHit) {
    Engine engine;
    RandomScript script{0.5};
    Suspect s = MakeSuspect();
    SwatAI* officer = Officer({0, 0, 5});
    Frames(engine, 1);
    Target(s, officer->gameObject());
    s.ai->spreadX = 0.1f;
    s.ai->spreadY = 0.02f;  // below 0.05: the bounds come reversed
    // The horizontal draw is 0 and the vertical one -0.03, which lies between the reversed bounds
    // -0.02 and -0.05; this shot hits the officer.
    script.Push(0.0);
    script.Push(-0.03);
    script.ClearDraws();
    s.ai->Shoot();
    ASSERT_EQ(script.draws().size(), 2u);
    EXPECT_DOUBLE_EQ(script.draws()[0].a, -0.1f);
    EXPECT_DOUBLE_EQ(script.draws()[0].b, 0.1f);
    EXPECT_DOUBLE_EQ(script.draws()[1].a, -0.02f);
    EXPECT_DOUBLE_EQ(script.draws()[1].b, -0.05f);
    // One hit takes 20 of the officer's 100 health.
    EXPECT_FLOAT_EQ(officer->health, 80.0f) << "the officer takes the suspect's damage";
    EXPECT_FLOAT_EQ(s.ai->noOfBullets, 2.0f);
    EXPECT_TRUE(s.ai->IsInvoking("MuzzleFlashFalse"));

    // An empty magazine: nothing at all.
    s.ai->noOfBullets = 0;
    script.ClearDraws();
    // The first shot left MuzzleFlashFalse pending; unless it is cancelled here, the check below
    // would find that old call.
    s.ai->CancelInvoke();
    s.ai->Shoot();
    EXPECT_TRUE(script.draws().empty());
    EXPECT_FALSE(s.ai->IsInvoking("MuzzleFlashFalse"));
    EXPECT_FLOAT_EQ(officer->health, 80.0f);
}

// Each 10-point hit is applied without a frame in between, so the checks see TakeDamage's own
// effect. The first also costs 0.25 morale, from the scripted 0.9 to 0.65.
TEST(EnemyAI, HitsLowerHealthAndMoraleAndReactUnlessTheSuspectGaveUp) {
    Engine engine;
    RandomScript script{0.9};
    Suspect s = MakeSuspect();
    SwatAI* officer = Officer({0, 0, -3});
    Frames(engine, 1);
    s.ai->TakeDamage(10.0f, &officer->transform(), false);
    EXPECT_FLOAT_EQ(s.ai->health, 90.0f);
    EXPECT_FLOAT_EQ(s.ai->morale, 0.65f);
    EXPECT_EQ(s.ai->shooterPosition.get(), &officer->transform());
    EXPECT_TRUE(s.anim->GetBool("equip")) << "unarmed without a target: the draw starts";
    EXPECT_EQ(s.ai->enemyState, EnenmyState::idle) << "and the state stays";

    // Set by hand because the draw started by the first hit has had no frames in which to finish.
    s.ai->equipped = true;
    s.ai->TakeDamage(10.0f, &officer->transform(), false);
    EXPECT_TRUE(s.ai->hasTarget) << "armed and exposed: it turns to the shooter";

    s.ai->enemyState = EnenmyState::surrender;
    // Cleared so that a turn to the shooter would show. Surrender is only requested here, not yet
    // entered, and that is enough to stop the reaction, though the damage still counts: 90, 80,
    // then 70.
    s.ai->hasTarget = false;
    s.ai->TakeDamage(10.0f, &officer->transform(), false);
    EXPECT_EQ(s.ai->enemyState, EnenmyState::surrender);
    EXPECT_FALSE(s.ai->hasTarget);
    EXPECT_FLOAT_EQ(s.ai->health, 70.0f);
}

TEST(EnemyAI, DeathDropsTheGunCountsOnceLeavesTheRagdollAndStopsEverything) {
    Engine engine;
    // Starting from two agents, a suspect counted off twice would leave 0 instead of 1.
    GameManager* gm = Scoreboard(2);
    Suspect s = MakeSuspect({1, 0, 1});
    GameObject* holder = GameObject::Create("holder");
    s.ai->weaponHolder = &holder->transform();
    SwatAI* officer = Officer({0, 0, -3});
    Frames(engine, 1);
    // Turns the bone by 40 degrees so that a pose copied to the ragdoll can be told from an
    // untouched one.
    s.ai->bones[0]->SetRotation(Quaternion::Euler(0, 40, 0));
    // Taken before the death, because moving the gun under the holder must keep its place in the
    // world.
    const Vector3 gunAt = s.gun->transform().position();
    // A pending call for the death to cancel.
    s.ai->Invoke("GoToShoot", 0.5f);

    s.ai->TakeDamage(100.0f, &officer->transform(), false);  // exactly to 0
    EXPECT_TRUE(s.ai->isDead);
    EXPECT_FALSE(s.ai->IsInvoking()) << "its delayed calls end at once";
    EXPECT_EQ(s.gun->transform().parent(), &holder->transform());
    EXPECT_EQ(s.gun->transform().position(), gunAt);
    EXPECT_TRUE(s.gun->GetComponent<PickUpGun>()->canInteract);
    EXPECT_FALSE(s.ai->gunRigidbody->isKinematic);
    EXPECT_EQ(gm->noOfAgents, 1);
    EXPECT_EQ(gm->hostilesKilled, 1);
    EXPECT_TRUE(s.ragdoll->activeSelf());
    EXPECT_EQ(s.ragdoll->transform().parent(), &holder->transform());
    Transform* ragdollSpine = s.ragdoll->GetComponent<RagdollBones>()->ragdollBones[0].get();
    EXPECT_EQ(ragdollSpine->position(), s.ai->bones[0]->position());
    // Compared as an angle with a small tolerance, since rotations passed through a hierarchy pick
    // up rounding.
    EXPECT_LT(Quaternion::Angle(ragdollSpine->rotation(), s.ai->bones[0]->rotation()), 0.01f);

    // A clip's Shoot in the death frame and further hits do nothing.
    Target(s, officer->gameObject());
    s.ai->Shoot();
    EXPECT_FLOAT_EQ(officer->health, 100.0f);
    s.ai->TakeDamage(50.0f, &officer->transform(), false);
    EXPECT_EQ(gm->noOfAgents, 1);
    EXPECT_EQ(gm->hostilesKilled, 1);

    // The suspect's object lasts until the end of its death frame, which is why s.ai could still
    // be used above. After the next frame only this reference, which turns empty, may be asked
    // about it.
    Ref<GameObject> root = s.root;
    Frames(engine, 1);
    EXPECT_FALSE(root) << "removed at the frame's end";
    EXPECT_TRUE(s.ragdoll->activeSelf()) << "the ragdoll outlives it";
}

TEST(EnemyAI, AnArrestedSuspectIsCountedOnceAndItsEventsAndSecuredGunAreSafe) {
    Engine engine;
    GameManager* gm = Scoreboard(2);
    Suspect s = MakeSuspect();
    SwatAI* officer = Officer({0, 0, -3});
    Frames(engine, 1);
    s.ai->enemyState = EnenmyState::surrender;
    Frames(engine, 8);
    EXPECT_TRUE(s.arrestBox->canInteract) << "the hands-up clip offers the arrest";
    // The same order as a real arrest: the flag is set first, and the state is requested later.
    // The count changes when the state is entered, in the frame that follows.
    s.ai->arrested = true;
    s.ai->enemyState = EnenmyState::arrested;
    Frames(engine, 1);
    EXPECT_EQ(gm->hostilesArrested, 1);
    EXPECT_EQ(gm->noOfAgents, 1);
    EXPECT_FALSE(s.arrestBox->canInteract);
    EXPECT_TRUE(s.report->canInteract);
    EXPECT_TRUE(s.gun->GetComponent<PickUpGun>()->canInteract);

    // A draw ending after the arrest does not make it a target again.
    s.ai->CanShootTrue();
    // Both calls normally complete a draw; here they must leave the flags and the state alone.
    s.ai->EquipTrue();
    EXPECT_EQ(s.ai->enemyState, EnenmyState::arrested);
    EXPECT_FALSE(s.ai->canShoot);
    EXPECT_FALSE(s.ai->equipped);

    // Its gun secured (gone), then killed: no crash, no second count, no kill tally.
    Destroy(s.gun);
    // Lets the gun's removal take effect, so the death below has none to drop.
    Frames(engine, 1);
    s.ai->TakeDamage(500.0f, &officer->transform(), false);
    EXPECT_TRUE(s.ai->isDead);
    // The arrest already took this suspect off the count, from 2 to 1, so the death must not lower
    // it again.
    EXPECT_EQ(gm->noOfAgents, 1);
    EXPECT_EQ(gm->hostilesKilled, 0);
    EXPECT_EQ(gm->unAuthorizedForce, 0) << "an officer's shot adds no force tally";
    EXPECT_TRUE(s.ragdoll->activeSelf());
    Frames(engine, 1);
}

// Apart from creating the two opponents, nothing is set by hand: sight, draw, shots and reload
// must follow from the engine's frames.
TEST(EnemyAI, AHeadlessFightSeesDrawsFiresReloadsAndFellsAnOfficer) {
    Engine engine;
    RandomScript script;  // records the fight's draws
    Suspect s = MakeSuspect();
    // A fallen officer's object goes at the end of his death frame.
    const Ref<SwatAI> officer(Officer({0, 0, 6}));
    bool reloaded = false;
    // The reference is tested before isAlive because the officer's object may already be gone; the
    // limit of 320 steps ends a fight that never finishes.
    for (int i = 0; i < 16 * 20 && officer && officer->isAlive; ++i) {
        engine.Step(kDt);
        // Collected in each frame, as the reload is over by the time the fight ends: with 20
        // damage a hit, the first three rounds leave the officer at least 40 health.
        reloaded = reloaded || s.ai->currentEnemyState == EnenmyState::reloading;
    }
    EXPECT_TRUE(s.ai->equipped);
    EXPECT_TRUE(s.ai->canShoot);
    EXPECT_TRUE(reloaded) << "three rounds a magazine, five hits needed";
    EXPECT_TRUE(!officer || !officer->isAlive);
    EXPECT_EQ(s.gun->transform().parent(), s.ai->hand.get()) << "EquipGun put the gun in the hand";
}
