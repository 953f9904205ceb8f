/*
 * Checks how the scoreboard turns a mission's tallies into a score, a grade, a payout and a
 * verdict, and when its panels open. A fixture builds a small scene around the manager, and the
 * tests set the public tallies by hand before asking for the results. Showing the results writes
 * to the labels, the engine's wallet record and the stored preferences, and all three are read
 * back here. The preferences store and the time scale are reached through static calls and outlive
 * a scene, so the fixture puts both back when it goes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "mission/GameManager.h"
#include "foundation/StartUpInventory.h"
#include "lobby/Currency.h"
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Text.h"
#include "player/Player.h"

using namespace platform;

namespace {
// A mission scene's scoreboard with its labels and panels, on an in-memory store.
struct Mission {
    Engine engine;
    std::unique_ptr<PrefsStore> store = PrefsStore::OpenInMemory();
    GameManager* manager = nullptr;
    Player* player = nullptr;
    GameObject* gameOverPanel = nullptr;
    GameObject* endPanel = nullptr;

    static Text* Label(const char* name, const char* text = "") {
        Text* t = GameObject::Create(name)->AddComponent<Text>();
        t->text = text;
        return t;
    }

    // The agent count is the number of suspects still to be dealt with: 0 lets the results read as
    // accomplished, anything above 0 makes them a failure graded "F".
    explicit Mission(int agents, bool bomb = false) {
        Prefs::SetStore(store.get());
        // Set before the manager exists, because its start-up copies this name into gun1Text.
        engine.Record<StartUpInventory>().primaryItem = "MP5";
        player = GameObject::Create("player")->AddComponent<Player>();
        gameOverPanel = GameObject::Create("results");
        gameOverPanel->SetActive(false);
        endPanel = GameObject::Create("end");
        endPanel->SetActive(false);
        GameObject* bombObject = GameObject::Create("c4");
        GameObject* place = GameObject::Create("bomb point");
        place->transform().SetPosition({4, 0, 7});

        // Holds back the manager's start-up until the constructor ends. The fields below are
        // assigned after AddComponent, and start-up already needs the labels, the bomb and its
        // points.
        ActivationBatch batch(engine);
        manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
        manager->noOfAgents = agents;
        manager->player = player;
        manager->gameOverPanel = gameOverPanel;
        manager->EndMissionPanel = endPanel;
        manager->hostilesKilledCount = Label("killed");
        manager->hostilesArrestedCount = Label("arrested");
        manager->weaponsSecuredCount = Label("secured");
        manager->unAuthorizedForceCount = Label("force");
        manager->gun1Text = Label("gun1");
        manager->gun2Text = Label("gun2");
        manager->missionText = Label("verdict");
        manager->rating = Label("rating", "S");  // the scene's own top-grade text
        manager->dollarText = Label("dollars");
        manager->ratingKey = "SuburbHostile";
        manager->bombMode = bomb;
        manager->c4 = bombObject;
        // With a single point in the list the bomb can go nowhere else, so a test may expect
        // exactly (4, 0, 7).
        manager->bombTransforms.push_back(Ref<Transform>(&place->transform()));
    }
    // The store is detached before the member that owns it is destroyed. Showing the results
    // leaves the time scale at 0, which would freeze the timers of the next test if it stayed.
    ~Mission() {
        Prefs::SetStore(nullptr);
        Time::SetTimeScale(1.0f);
    }
};
}  // namespace

TEST(GameManager, ResultsGradePayAndStore) {
    struct Case {
        const char* name;
        int startScore;  // points from radio reports (20 each)
        int arrests, kills, secured, force, agents;
        int score;
        const char* grade;
        int payout;
        const char* verdict;
    };
    // The expected scores follow from 50 per arrest, 15 per kill, 10 per secured weapon and -150
    // per unauthorized use of force, on top of the starting score: 100 + 4*50 + 2*15 + 3*10 = 360.
    // The payout is 40 percent cut to whole dollars, so 699 gives 279.6 and pays 279, and a
    // negative score pays 0.
    const Case cases[] = {
        {"4 arrests, 2 kills, 3 weapons, 5 reports", 100, 4, 2, 3, 0, 0, 360, "D", 144, "MISSION ACCOMPLISHED"},
        {"699 grades A", 19, 12, 2, 5, 0, 0, 699, "A", 279, "MISSION ACCOMPLISHED"},
        {"700 keeps the scene's text", 0, 14, 0, 0, 0, 0, 700, "S", 280, "MISSION ACCOMPLISHED"},
        {"one unauthorized kill, accomplished", 0, 1, 0, 0, 1, 0, -100, "E", 0, "MISSION ACCOMPLISHED"},
        {"one unauthorized kill, failed", 0, 1, 0, 0, 1, 2, -100, "F", 0, "MISSION FAILED"},
        {"failed whatever the score", 0, 14, 0, 0, 0, 1, 700, "F", 280, "MISSION FAILED"},
        {"score 7 pays 2", 7, 0, 0, 0, 0, 0, 7, "E", 2, "MISSION ACCOMPLISHED"},
        {"score 1000 pays 400", 0, 20, 0, 0, 0, 0, 1000, "S", 400, "MISSION ACCOMPLISHED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mission m(c.agents);
        // A wallet that isn't empty tells adding the payout from overwriting the balance.
        m.engine.Record<Currency>().dollars = 10;
        m.manager->score = c.startScore;
        m.manager->hostilesArrested = c.arrests;
        m.manager->hostilesKilled = c.kills;
        m.manager->weaponsSecured = c.secured;
        m.manager->unAuthorizedForce = c.force;
        m.manager->ShowGameOverPanel();
        EXPECT_EQ(m.manager->score, c.score);
        EXPECT_EQ(m.manager->rating->text, c.grade);
        EXPECT_EQ(m.manager->dollarText->text, std::to_string(c.payout));
        EXPECT_EQ(m.manager->missionText->text, c.verdict);
        EXPECT_EQ(m.engine.Record<Currency>().dollars, 10 + c.payout);
        EXPECT_EQ(Prefs::GetInt("Dollars", -1), 10 + c.payout);  // a negative score still saves
        EXPECT_EQ(Prefs::GetString("SuburbHostile", "?"), c.grade);
        EXPECT_TRUE(m.gameOverPanel->activeSelf());
        EXPECT_EQ(Time::timeScale(), 0.0f);
        EXPECT_EQ(m.manager->hostilesArrestedCount->text, std::to_string(c.arrests));
    }
}

TEST(GameManager, PaysOnceHoweverOftenTheResultsAreShown) {
    Mission m(0);
    m.manager->hostilesArrested = 4;
    m.manager->ShowGameOverPanel();
    m.gameOverPanel->SetActive(false);
    m.manager->StopGame();  // the stop button pressed again
    m.manager->ShowGameOverPanel();
    // 4 arrests make 200 points and 80 dollars. Adding the tallies again on the second showing
    // would give 400 points and a second payment.
    EXPECT_EQ(m.manager->score, 200);
    EXPECT_EQ(m.engine.Record<Currency>().dollars, 80);
    EXPECT_EQ(Prefs::GetInt("Dollars", 0), 80);
    EXPECT_TRUE(m.gameOverPanel->activeSelf());
}

TEST(GameManager, BestGradeRules) {
    struct Case {
        const char* stored;
        const char* grade;
        bool replaces;
    };
    // Rows read stored grade first, while the call takes the new grade first. Both "-" and an
    // empty string count as nothing stored, an equal grade doesn't replace, and an empty new grade
    // doesn't either.
    const Case cases[] = {{"-", "D", true}, {"", "E", true}, {"C", "D", false}, {"C", "B", true},
                          {"A", "A", false}, {"F", "E", true}, {"B", "", false}};
    for (const Case& c : cases) EXPECT_EQ(GameManager::BeatsStoredGrade(c.grade, c.stored), c.replaces) << c.stored << c.grade;

    Mission m(0);
    Prefs::SetString("SuburbHostile", "C");
    m.manager->hostilesArrested = 7;  // 350: "D"
    m.manager->ShowGameOverPanel();
    EXPECT_EQ(Prefs::GetString("SuburbHostile", "-"), "C");
}

TEST(GameManager, DeathShowsResultsOneSecondLaterAndTheVerdictIgnoresDeath) {
    Mission m(0);  // the last suspect was dealt with
    m.engine.Step(0.02f);
    m.player->isAlive = false;
    m.engine.Step(0.02f);
    // 45 steps of 0.02 make 0.9 seconds, just short of the delay; the 10 after them bring it to
    // 1.1.
    for (int i = 0; i < 45; ++i) m.engine.Step(0.02f);
    EXPECT_FALSE(m.gameOverPanel->activeSelf());
    for (int i = 0; i < 10; ++i) m.engine.Step(0.02f);
    EXPECT_TRUE(m.gameOverPanel->activeSelf());
    // The verdict comes from the agent count, which is 0 here, and not from the player being
    // alive.
    EXPECT_EQ(m.manager->missionText->text, "MISSION ACCOMPLISHED");
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST(GameManager, EndPanelWaitsForTheBombAndLoadoutNamesShow) {
    Mission m(0, true);
    EXPECT_EQ(m.manager->gun1Text->text, "MP5");
    EXPECT_EQ(m.manager->c4->transform().position(), Vector3(4, 0, 7));
    m.engine.Step(0.02f);
    // No suspects are left, which would open the panel in a mission without a bomb; here the bomb
    // still exists and keeps it shut.
    EXPECT_FALSE(m.endPanel->activeSelf());
    Destroy(m.manager->c4.get());
    m.engine.Step(0.02f);
    m.engine.Step(0.02f);
    EXPECT_TRUE(m.endPanel->activeSelf());
    EXPECT_EQ(GameManager::instance.get(), m.manager);
}

TEST(Currency, AMissionStartedFromTheCommandLineAddsToTheStoredDollars) {
    Mission m(0);
    Prefs::SetInt("Dollars", 500);
    Currency& wallet = m.engine.Record<Currency>();
    // The results save the wallet's total and not the stored amount plus the payout. Without this
    // load the wallet would start at 0, and 40 would replace the 500.
    Currency::StartRun(wallet);  // what the executable does at start
    EXPECT_EQ(wallet.dollars, 500);
    m.manager->hostilesArrested = 2;  // 100 points, 40 dollars
    m.manager->ShowGameOverPanel();
    EXPECT_EQ(Prefs::GetInt("Dollars", 0), 540);
    EXPECT_EQ(wallet.LoadCurreny(), 540);
}
