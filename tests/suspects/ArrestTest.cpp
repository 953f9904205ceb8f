#include <gtest/gtest.h>

#include "PeopleRig.h"
#include "SuspectRig.h"
#include "interaction/HostileInteraction.h"
#include "interaction/PickUpGun.h"

using people_test::Civilian;
using people_test::MakeCivilian;
using player_test::Rig;
using namespace platform;

namespace {

constexpr int kSecond = 60;  // frames of the player rig

// The player's side of an arrest, sampled each frame from the press on.
struct Sample {
    bool holster, arresting;
};

// An animator on the held item, so the hand-off's flags can be read.
Animator* ItemAnimator(Rig& rig) {
    Gun* gun = rig.player->currentGun.get();
    EXPECT_NE(gun, nullptr);
    Animator* a = player_test::AddAnimator(gun->gameObject(), {"equip", "unEquip"}, {});
    gun->gunAnim = a;
    gun->armsAnim = a;
    gun->equipDuration = 0.5f;
    return a;
}

}  // namespace

TEST(Arrest, APressIsRefusedWhileReloadingOrHolsteredAndASecondPressDoesNothing) {
    Rig rig;
    RandomScript script{2};
    GameManager* gm = people_test::Scoreboard();
    Civilian c = MakeCivilian({0, 0, 1.2f}, rig.player);
    rig.Step();
    c.arrestBox->canInteract = true;
    rig.player->reloading = true;
    c.arrestBox->BaseInteract();
    EXPECT_FALSE(rig.player->arresting);
    rig.player->reloading = false;
    rig.player->holster = true;
    c.arrestBox->BaseInteract();
    EXPECT_FALSE(rig.player->arresting);
    rig.player->holster = false;
    c.arrestBox->BaseInteract();
    EXPECT_TRUE(rig.player->arresting);
    rig.Step(30);
    c.arrestBox->BaseInteract();  // finds the weapon holstered: nothing is scheduled again
    rig.Step(162 - 30);
    EXPECT_FALSE(rig.player->arresting) << "released 2.7 s after the first press";
    rig.Step(3 * kSecond);
    EXPECT_EQ(gm->hostilesArrested, 0) << "a civilian's arrest changes no tally";
    EXPECT_EQ(gm->score, 0);
}

// Press at 0: holster and freeze at once; the state at 1 s, its entry at the person's next
// update; the draw at 2 s (ready after the item's 0.5 s); the release at 2.7 s.
TEST(Arrest, TheTimelineOfBothKindsFrameByFrame) {
    for (const bool suspect : {false, true}) {
        SCOPED_TRACE(suspect ? "suspect" : "civilian");
        Rig rig;
        RandomScript script{2, 0.9};
        GameManager* gm = people_test::Scoreboard(1);
        Animator* item = ItemAnimator(rig);
        Civilian c;
        suspect_test::Suspect s{};
        Interactable* box = nullptr;
        if (suspect) {
            s = suspect_test::MakeSuspect({0, 0, 1.2f});
            s.arrestBox->player = rig.player;
            box = s.arrestBox;
        } else {
            c = MakeCivilian({0, 0, 1.2f}, rig.player);
            box = c.arrestBox;
        }
        rig.Step();
        if (suspect) {
            s.ai->enemyState = EnenmyState::surrender;
        } else {
            c.hostage->Surrender();
        }
        rig.Step(kSecond);
        ASSERT_TRUE(box->canInteract) << "the surrender clip's event";
        box->BaseInteract();
        EXPECT_TRUE(rig.player->holster);
        EXPECT_TRUE(rig.player->arresting);
        EXPECT_TRUE(item->GetBool("unEquip"));
        EXPECT_TRUE(!suspect || s.ai->arrested) << "at once";
        auto requested = [&] {
            return suspect ? s.ai->enemyState == EnenmyState::arrested : c.hostage->hostageState == HostageState::arrested;
        };
        auto entered = [&] {
            return suspect ? s.ai->currentEnemyState == EnenmyState::arrested
                           : c.hostage->currentState == HostageState::arrested;
        };
        for (int frame = 1; frame <= 3 * kSecond; ++frame) {
            rig.Step();
            SCOPED_TRACE(frame);
            EXPECT_EQ(requested(), frame >= kSecond);
            EXPECT_EQ(entered(), frame >= kSecond + 1);
            EXPECT_EQ(box->canInteract, frame < kSecond + 1);
            EXPECT_EQ((suspect ? s.report : c.report)->canInteract, frame >= kSecond + 1);
            if (suspect) {
                EXPECT_EQ(gm->hostilesArrested, frame >= kSecond + 1 ? 1 : 0);
                EXPECT_EQ(gm->noOfAgents, frame >= kSecond + 1 ? 0 : 1);
                EXPECT_EQ(s.gun->GetComponent<PickUpGun>()->canInteract, frame >= kSecond + 1);
            }
            EXPECT_EQ(item->GetBool("unEquip"), frame < 2 * kSecond);
            EXPECT_EQ(item->GetBool("equip"), frame >= 2 * kSecond && frame < 2 * kSecond + 30);
            EXPECT_EQ(rig.player->holster, frame < 2 * kSecond + 30);
            EXPECT_EQ(rig.player->arresting, frame < 162);
        }
        EXPECT_EQ(gm->hostilesArrested, suspect ? 1 : 0) << "counted once";
    }
}

// The draw and the release belong to the player: removing the person in any interval leaves
// the player armed and free; only the state change goes with the person.
TEST(Arrest, ThePersonRemovedInEachIntervalNeverLeavesThePlayerFrozen) {
    for (const bool suspect : {false, true}) {
        for (const int removedAt : {30, 90, 150}) {
            SCOPED_TRACE(std::string(suspect ? "suspect " : "civilian ") + std::to_string(removedAt));
            Rig rig;
            RandomScript script{2, 0.9};
            people_test::Scoreboard(1);
            ItemAnimator(rig);
            GameObject* person = nullptr;
            Interactable* box = nullptr;
            if (suspect) {
                suspect_test::Suspect s = suspect_test::MakeSuspect({0, 0, 1.2f});
                s.arrestBox->player = rig.player;
                person = s.root;
                box = s.arrestBox;
            } else {
                Civilian c = MakeCivilian({0, 0, 1.2f}, rig.player);
                person = c.root;
                box = c.arrestBox;
            }
            rig.Step();
            box->canInteract = true;
            box->BaseInteract();
            rig.Step(removedAt);
            Destroy(person);
            rig.Step(3 * kSecond);
            EXPECT_FALSE(rig.player->arresting);
            EXPECT_FALSE(rig.player->holster);
        }
    }
}

// An aggressive suspect that gave up would take up its gun again after its draw (2 s here);
// the press marks it arrested at once, so the resumption finds it arrested and does nothing.
TEST(Arrest, AnAggressiveSuspectArrestedBeforeItsResumptionStaysArrested) {
    for (const bool pressed : {false, true}) {
        SCOPED_TRACE(pressed);
        Rig rig;
        RandomScript script{0.9, 2};
        people_test::Scoreboard(1);
        suspect_test::Suspect s = suspect_test::MakeSuspect({0, 0, 1.2f}, EnemyType::agressive);
        s.arrestBox->player = rig.player;
        rig.Step();
        s.ai->enemyState = EnenmyState::surrender;
        rig.Step(kSecond + 30);
        if (pressed) s.arrestBox->BaseInteract();
        rig.Step(kSecond + 30);
        EXPECT_EQ(s.ai->morale == 1.0f, !pressed) << "a resumption restores its morale";
        EXPECT_TRUE(!pressed || s.ai->currentEnemyState == EnenmyState::arrested);
    }
}

// A killed suspect comes off the count once whenever it dies: before the arrest's state
// request, between the request and its entry, or after the entry.
TEST(Arrest, AnArrestedSuspectKilledLeavesTheCountOnce) {
    struct Case {
        const char* when;
        int frames;  // after the press, before the kill
        int killed, unauthorized;
    };
    const Case cases[] = {{"before the request", 30, 0, 1}, {"between request and entry", kSecond, 0, 1},
                          {"after the entry", kSecond + 2, 0, 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.when);
        Rig rig;
        RandomScript script{0.9};
        GameManager* gm = people_test::Scoreboard(2);
        suspect_test::Suspect s = suspect_test::MakeSuspect({0, 0, 1.2f});
        s.arrestBox->player = rig.player;
        rig.Step();
        s.ai->enemyState = EnenmyState::surrender;
        rig.Step(kSecond);
        s.arrestBox->BaseInteract();
        rig.Step(k.frames);
        s.ai->TakeDamage(500.0f, &rig.player->transform(), false);
        rig.Step(3 * kSecond);
        EXPECT_EQ(gm->noOfAgents, 1);
        EXPECT_EQ(gm->hostilesKilled, k.killed);
        EXPECT_EQ(gm->unAuthorizedForce, k.unauthorized);
        EXPECT_FALSE(rig.player->arresting);
    }
}

// Secured after the arrest, then its owner killed: the death finds no gun to drop.
TEST(Arrest, AWeaponSecuredThenItsOwnerKilledStaysSecured) {
    Rig rig;
    RandomScript script{0.9};
    GameManager* gm = people_test::Scoreboard(1);
    suspect_test::Suspect s = suspect_test::MakeSuspect({0, 0, 1.2f});
    s.arrestBox->player = rig.player;
    rig.Step();
    s.ai->enemyState = EnenmyState::surrender;
    rig.Step(kSecond);
    s.arrestBox->BaseInteract();
    rig.Step(kSecond + 2);
    auto* pickUp = s.gun->GetComponent<PickUpGun>();
    ASSERT_TRUE(pickUp->canInteract);
    Ref<GameObject> gun = s.gun;
    pickUp->BaseInteract();
    pickUp->BaseInteract();
    EXPECT_EQ(gm->weaponsSecured, 1) << "exactly one";
    rig.Step();
    EXPECT_FALSE(gun) << "the gun left the scene";
    s.ai->TakeDamage(500.0f, &rig.player->transform(), false);
    rig.Step(3 * kSecond);
    EXPECT_EQ(gm->weaponsSecured, 1);
    EXPECT_EQ(gm->hostilesArrested, 1);
    EXPECT_EQ(gm->hostilesKilled, 0);
    EXPECT_EQ(gm->unAuthorizedForce, 1);
    EXPECT_EQ(gm->noOfAgents, 0);
}
