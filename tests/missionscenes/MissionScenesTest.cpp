/*
 * Runs the real scene list, mission files and scene builders together, from the text of the lists
 * up to missions played through their buttons. The loader tests compare whole error lines and
 * check that a refused file leaves its result empty. The play tests load a scene into an engine,
 * press buttons by object name, step frames and then read labels, the wallet and the stored
 * preferences. Much of the expected data comes from one table of six missions. Scene changes asked
 * for by a button are looked at after a step, and a random seed is set ahead of the load where
 * placement matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/BombLayout.h"
#include "content/MissionTable.h"
#include "content/SceneTable.h"
#include "content/SpawnAreas.h"
#include "foundation/Tags.h"
#include "interaction/C4.h"
#include "lobby/Currency.h"
#include "mission/GameManager.h"
#include "mission/MissionDefinition.h"
#include "platform/assets/AssetReader.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "squad/AIManager.h"
#include "suspects/EnemyAI.h"
#include "suspects/Hostage.h"
#include "support/MissionCast.h"

namespace {

using platform::AssetReader;
using platform::Engine;
using platform::GameObject;
using platform::Vector3;

constexpr float kFrame = 1.0f / 60.0f;

// The issue's table of missions: index, key, unlock entry, suspects, civilians, bomb points, timer.
struct MissionRow {
    int index;
    const char* key;
    // Position in the list of levels for sale, with -1 for the free mission. Entry 0 is the
    // preference "Level1", so index 3 has entry 0 and index 7 has entry 4, which is "Level5".
    int levelEntry;
    int suspects;
    int civilians;
    // 0 stands for a mission without a bomb, and the tests derive the expected bomb mode from this
    // being above 0.
    int bombPoints;
    float timeToExplode;
};
// Rows stay in index order, because the list's cards are compared with them by position. The first
// three belong to the Suburb map and the last three to the Hospital map.
constexpr MissionRow kMissions[] = {
    {2, "SuburbHostage", -1, 6, 4, 0, 0.0f},    {3, "SuburbHostile", 0, 8, 1, 0, 0.0f},
    {4, "SuburbBomb", 1, 6, 2, 4, 300.0f},      {5, "HospitalHostage", 2, 8, 4, 0, 0.0f},
    {6, "HospitalHostile", 3, 10, 2, 0, 0.0f},  {7, "HospitalBomb", 4, 8, 3, 5, 420.0f},
};

// Hidden objects too, which GameObject::Find passes over.
GameObject* Find(const std::string& name) {
    // Objects already being destroyed are passed over, so a lookup after a scene change can't
    // return a leftover of the old scene. Where names repeat, the first match wins.
    for (const auto& object : Engine::Current()->objects())
        if (object->name == name && !object->isDestroying()) return object.get();
    return nullptr;
}

std::string TextOf(const std::string& name) {
    GameObject* o = Find(name);
    // A missing object yields a text that names it, so the comparison in the test fails with a
    // readable reason.
    return o ? o->GetComponent<platform::Text>()->text : "<missing " + name + ">";
}

// Calls the button's handler directly, without a pointer or hit test, so it checks for itself that
// a player could have pressed it: shown, with its parents, and interactable. A failed ASSERT here
// leaves this helper but not the test that called it.
void Press(const std::string& name) {
    GameObject* object = Find(name);
    ASSERT_NE(object, nullptr) << name;
    ASSERT_TRUE(object->activeInHierarchy()) << name << " is hidden";
    platform::Button* button = object->GetComponent<platform::Button>();
    ASSERT_TRUE(button && button->interactable) << name;
    button->onClick.Invoke();
}

// Counts objects that are active together with their parents, so pooled or hidden characters stay
// out of the tally.
int CountActive(const std::function<bool(const GameObject&)>& is) {
    int n = 0;
    for (const auto& object : Engine::Current()->objects())
        if (!object->isDestroying() && object->activeInHierarchy() && is(*object)) ++n;
    return n;
}
bool IsSuspect(const GameObject& o) { return o.GetComponent<EnemyAI>() != nullptr; }
bool IsCivilian(const GameObject& o) { return o.GetComponent<Hostage>() != nullptr; }

// An empty store in memory and an engine with the game's scenes, one at a time.
class MissionScenes : public ::testing::Test {
protected:
    void SetUp() override { platform::Prefs::SetStore(store_.get()); }
    // The engine goes first, while the store is still set, so objects that touch preferences as
    // they are destroyed still find one. The store is detached before the fixture frees it.
    void TearDown() override {
        engine_.reset();
        platform::Prefs::SetStore(nullptr);
    }
    // Replaces the engine and registers the shipped scenes, but loads none of them. The stored
    // preferences carry over, since the store belongs to the fixture.
    Engine& Fresh() {
        // Assigning a new engine directly would construct it while the old one still lived.
        // Resetting first keeps the two from overlapping, which matters because helpers reach the
        // engine through Engine::Current().
        engine_.reset();
        engine_ = std::make_unique<Engine>();
        EXPECT_TRUE(content::SceneTable::RegisterAll(engine_->scenes()).ok());
        return *engine_;
    }
    // Builds the scene at once, without waiting for a step. The error text is reported here and
    // the result returned, so a test can stop with ASSERT_TRUE before it touches a scene that
    // isn't there.
    bool Load(int index) {
        std::string error;
        const bool built = engine_->LoadSceneNow(index, error);
        EXPECT_TRUE(built) << error;
        return built;
    }
    void Step(int frames = 1, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) engine_->Step(dt);
    }

    // Declared before the engine, so it is destroyed after it. The fixture is made anew for each
    // test, and no grades or dollars leak from one to the next.
    std::unique_ptr<platform::PrefsStore> store_ = platform::PrefsStore::OpenInMemory();
    std::unique_ptr<Engine> engine_;
};

// For texts that should be accepted; the refusals below call Read themselves to compare the
// message.
content::SceneTable::List ListFrom(const std::string& text) {
    content::SceneTable::List list;
    const platform::AssetError e = content::SceneTable::Read(AssetReader::FromString(text, "scenes.json"), list);
    EXPECT_TRUE(e.ok()) << e.message;
    return list;
}

}  // namespace

// The shipped list: the screens at 0 and 1, the six cards at 2 to 7 with their keys and sale
// entries, the test scenes after them.
TEST_F(MissionScenes, TheSceneListGivesTheCardsAndTheTestScenes) {
    content::SceneTable::List list;
    ASSERT_TRUE(content::SceneTable::Load(content::SceneTable::kAsset, list).ok());
    std::set<int> indices;
    for (const auto& e : list.scenes) indices.insert(e.index);
    EXPECT_EQ(indices, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    const std::vector<content::MissionTable::Mission> cards = list.Missions();
    ASSERT_EQ(cards.size(), 6u);
    for (size_t i = 0; i < cards.size(); ++i) {
        EXPECT_EQ(cards[i].sceneIndex, kMissions[i].index);
        EXPECT_EQ(cards[i].ratingKey, kMissions[i].key);
        EXPECT_EQ(cards[i].levelEntry, kMissions[i].levelEntry);
        // The first three cards, indices 2 to 4, are on the Suburb map.
        EXPECT_EQ(cards[i].map, i < 3 ? "Suburb" : "Hospital");
    }
    Fresh();
    for (int index = 0; index <= 10; ++index) EXPECT_TRUE(engine_->scenes().Has(index)) << index;
    // The lookup goes by scene index and not by card position: 4 finds the third card.
    EXPECT_EQ(content::MissionTable::ByIndex(4)->ratingKey, "SuburbBomb");
}

TEST_F(MissionScenes, TheSceneListRefusesWhatTheScreensCannotLoad) {
    // The two screens take positions 0 and 1 of the list and the six missions positions 2 to 7, so
    // an entry added after them is reported as scenes[8].
    const std::string lobby = R"({"index": 0, "name": "Lobby", "builder": "lobby"}, {"index": 1, "name": "Loadout", "builder": "loadout"})";
    // Builds one mission entry. The extra text goes in after the rating key and must bring its own
    // leading comma.
    auto mission = [](int index, const std::string& key, const std::string& extra = "") {
        return R"({"index": )" + std::to_string(index) + R"(, "name": ")" + key +
               R"(", "builder": "mission", "map": "Suburb", "title": "t", "ratingKey": ")" + key + "\"" + extra + "}";
    };
    std::string six;
    // Index 2 is free and gets no unlock; from 3 on the level number is the index less 2, so 3 is
    // sold as "Level1" and 7 as "Level5".
    for (int i = 2; i <= 7; ++i)
        six += ", " + mission(i, "M" + std::to_string(i), i > 2 ? R"(, "unlock": "Level)" + std::to_string(i - 2) + "\"" : "");
    // The unchanged list must pass first. Otherwise the rows that extend it could be refused for a
    // reason other than the entry they add.
    EXPECT_EQ(ListFrom(R"({"scenes": [)" + lobby + six + "]}").Missions().size(), 6u);

    struct Row {
        std::string text;
        const char* line;
    };
    // Some rows also lack later missions, yet the expected line names the faulty entry: errors in
    // an entry are reported ahead of a gap in the indices. The gap is reported when the entries
    // themselves are fine, as in the row with index 2 alone.
    const Row rows[] = {
        {R"({"scenes": [)" + lobby + six + R"(, {"index": 3, "name": "X", "builder": "testRoom"}]})",
         "scenes.json: scenes[8].index: another scene has index 3"},
        {R"({"scenes": [)" + lobby + six + R"(, {"index": 9, "name": "X", "builder": "lobby"}]})",
         "scenes.json: scenes[8].index: the lobby is index 0"},
        {R"({"scenes": [)" + lobby + six + ", " + mission(8, "Late") + "]}",
         "scenes.json: scenes[8].index: a mission sits at 2 to 7, where the map selection's cards load"},
        {R"({"scenes": [)" + lobby + ", " + mission(2, "A", R"(, "unlock": "Level1")") + "]}",
         "scenes.json: scenes[2].unlock: index 2 is free and sold by no level key"},
        {R"({"scenes": [)" + lobby + ", " + mission(3, "A", R"(, "unlock": "Level2")") + "]}",
         "scenes.json: scenes[2].unlock: index 3 is sold as \"Level1\""},
        {R"({"scenes": [)" + lobby + ", " + mission(2, "../x") + "]}",
         "scenes.json: scenes[2].ratingKey: letters and digits only, got \"../x\""},
        {R"({"scenes": [)" + lobby + ", " + mission(2, "A") + ", " + mission(3, "A", R"(, "unlock": "Level1")") + "]}",
         "scenes.json: scenes[3].ratingKey: another mission has the key \"A\""},
        {R"({"scenes": [)" + lobby + ", " + mission(2, "A") + "]}", "scenes.json: scenes: no scene has index 3"},
        {R"({"scenes": [{"index": 0, "name": "Lobby", "builder": "arena"}]})",
         "scenes.json: scenes[0].builder: must be one of \"lobby\", \"loadout\", \"mission\", \"testRoom\", \"testHouse\", \"bombRoom\", got \"arena\""},
    };
    for (const Row& row : rows) {
        content::SceneTable::List list;
        EXPECT_EQ(content::SceneTable::Read(AssetReader::FromString(row.text, "scenes.json"), list).message, row.line);
        // A refused list must come back empty, even when the entries before the faulty one were
        // good.
        EXPECT_TRUE(list.scenes.empty());
    }
}

// The six definitions as the issue's table gives them.
TEST_F(MissionScenes, EachMissionFileDefinesItsCastAndBomb) {
    for (const MissionRow& row : kMissions) {
        SCOPED_TRACE(row.key);
        MissionDefinition m;
        const platform::AssetError e = MissionDefinition::Load(row.key, m);
        ASSERT_TRUE(e.ok()) << e.message;
        EXPECT_EQ(m.ratingKey, row.key);
        EXPECT_EQ(m.NoOfAgents(), row.suspects);
        EXPECT_EQ(m.NoOfHostages(), row.civilians);
        // Bomb mode and bomb points must agree: the mission file says whether there is a bomb, and
        // the separate layout file it names holds the points.
        EXPECT_EQ(m.bombMode, row.bombPoints > 0);
        EXPECT_EQ(m.timeToExplode, row.timeToExplode);
        if (m.bombMode) {
            content::BombLayout bomb;
            ASSERT_TRUE(content::BombLayout::Load(m.bomb, bomb).ok());
            EXPECT_EQ(static_cast<int>(bomb.points.size()), row.bombPoints);
        }
    }
}

TEST_F(MissionScenes, TheMissionLoaderRefusesWhatCannotBePlayed) {
    // The parts that every good mission needs. Each row adds one fault to them, apart from the
    // last, which spells out its own paths to leave the layout empty.
    const std::string base =
        R"("layout": "levels/suburb.json", "doors": "levels/suburb-doors.json", "spawnAreas": "levels/suburb-areas.json")";
    const std::string areas = R"("areas": [{"name": "Kitchen", "noOfEnemies": 1, "noOfHostages": 0}])";
    struct Row {
        std::string text;
        const char* line;
    };
    const Row rows[] = {
        {R"({"ratingKey": "Other", )" + base + R"(, "bombMode": false, )" + areas + "}",
         "missions/K.json: ratingKey: is \"Other\" in the file of \"K\""},
        {R"({"ratingKey": "K", )" + base + R"(, "bombMode": true, "timeToExplode": 60, )" + areas + "}",
         "missions/K.json: bomb: a bomb mission needs its bomb points"},
        {R"({"ratingKey": "K", )" + base + R"(, "bombMode": false, "bomb": "levels/suburb-bomb.json", )" + areas + "}",
         "missions/K.json: bombMode: must be true with a bomb: it would go off in a mission that does not wait for it"},
        {R"({"ratingKey": "K", )" + base + R"(, "bombMode": true, "bomb": "levels/suburb-bomb.json", )" + areas + "}",
         "missions/K.json: timeToExplode: missing required key"},
        {R"({"ratingKey": "K", )" + base + R"(, "bombMode": false, "timeToExplode": 60, )" + areas + "}",
         "missions/K.json: timeToExplode: only a bomb mission has a timer"},
        {R"({"ratingKey": "K", )" + base +
             R"(, "bombMode": false, "areas": [{"name": "Kitchen", "noOfEnemies": 1, "noOfHostages": 0}, {"name": "Kitchen", "noOfEnemies": 1, "noOfHostages": 0}]})",
         "missions/K.json: areas[1].name: another entry is for the area \"Kitchen\""},
        {R"({"ratingKey": "K", )" + base + R"(, "bombMode": false, "areas": [{"name": "Kitchen", "noOfEnemies": 0, "noOfHostages": 2}]})",
         "missions/K.json: areas: a mission needs at least one suspect, or it ends as it starts"},
        {R"({"ratingKey": "K", "layout": "", "doors": "d", "spawnAreas": "a", "bombMode": false, )" + areas + "}",
         "missions/K.json: layout: must name an asset"},
    };
    for (const Row& row : rows) {
        MissionDefinition m;
        EXPECT_EQ(MissionDefinition::Read(AssetReader::FromString(row.text, "missions/K.json"), "K", m).message, row.line);
        // The key is still empty after a refusal, also in rows where the key itself was valid, so
        // a caller never gets a half-read mission.
        EXPECT_TRUE(m.ratingKey.empty());
    }
}

// Levels bought, each mission from its card: its index, key, bomb mode and cast; Abort shows the
// failed results over a stopped game; Lobby resumes time and leaves nothing of the mission.
TEST_F(MissionScenes, EachMissionFromItsCardAbortsToTheResultsAndBackToTheLobby) {
    // Indices 3 to 7 are for sale, and their cards can't be chosen until these are set.
    for (const char* level : {"Level1", "Level2", "Level3", "Level4", "Level5"}) platform::Prefs::SetInt(level, 1);
    // These references turn empty when their object is destroyed, so they show whether the last
    // mission was really torn down. In the first round they are empty from the start.
    platform::Ref<GameManager> previous;
    platform::Ref<AIManager> previousSquad;
    // One engine serves all six missions, so anything a mission leaves behind shows up in the next
    // round.
    Fresh();
    for (const MissionRow& row : kMissions) {
        SCOPED_TRACE(row.key);
        ASSERT_TRUE(Load(content::SceneTable::kLobby));
        Step();
        // Press refuses a hidden button, so this one is shown by hand first.
        Find("MapSelectionButton")->SetActive(true);
        Press("MapSelectionButton");
        Press(row.index < 5 ? "SuburbButton" : "HospitalButton");
        Press(std::string(row.key) + "Select");
        Press("PlayButton");
        // The button only asks for the scene; the change has happened once this step is over.
        Step();
        ASSERT_EQ(engine_->activeSceneIndex(), row.index);
        GameManager* gm = GameManager::instance.get();
        ASSERT_NE(gm, nullptr);
        EXPECT_FALSE(previous) << "the last mission's scoreboard is gone";
        EXPECT_FALSE(previousSquad) << "the last mission's squad manager is gone";
        EXPECT_EQ(gm->ratingKey, row.key);
        EXPECT_EQ(gm->bombMode, row.bombPoints > 0);
        EXPECT_EQ(gm->noOfAgents, row.suspects);
        EXPECT_EQ(CountActive(IsSuspect), row.suspects);
        EXPECT_EQ(CountActive(IsCivilian), row.civilians);
        EXPECT_EQ(gm->c4 != nullptr, row.bombPoints > 0);
        if (gm->c4) {
            EXPECT_EQ(gm->c4->GetComponent<C4>()->timeToExplode, row.timeToExplode);
        }
        ASSERT_NE(AIManager::instance.get(), nullptr);
        EXPECT_EQ(AIManager::instance->swats.size(), 2u);
        previous = gm;
        previousSquad = AIManager::instance;

        // Half a second of play, so that the abort hits a mission that is under way and not one
        // that has just been built.
        Step(30);
        Press("SettingsButton");
        Press("AbortButton");
        Step();
        EXPECT_FALSE(Find("SettingsPanel")->activeSelf());
        EXPECT_TRUE(Find("GameOverPanel")->activeInHierarchy());
        EXPECT_EQ(platform::Time::timeScale(), 0.0f);
        // The suspects are still standing, so the mission counts as failed, and the "F" is stored
        // because there was no grade before it.
        EXPECT_EQ(TextOf("MissionText"), "MISSION FAILED");
        EXPECT_EQ(TextOf("Rating"), "F");
        EXPECT_EQ(platform::Prefs::GetString(row.key, "-"), "F");
        Press("LobbyResults");
        // The scene change goes through although the results had stopped time.
        Step();
        EXPECT_EQ(engine_->activeSceneIndex(), content::SceneTable::kLobby);
        EXPECT_EQ(platform::Time::timeScale(), 1.0f);
        EXPECT_FALSE(GameManager::instance);
        EXPECT_EQ(GameObject::FindWithTag(Tags::Player), nullptr);
        EXPECT_EQ(CountActive(IsSuspect) + CountActive(IsCivilian), 0);
        // The lookup sees hidden objects too, so a panel or pool that survived inactive would also
        // be caught.
        for (const char* name : {"GameManager", "AIManager", "ObjectPooler", "MissionUI", "SettingsUI", "C4"})
            EXPECT_EQ(Find(name), nullptr) << name;
    }
}

// Retry loads the mission again with time running; the results' buttons resume time first.
TEST_F(MissionScenes, RetryPlaysTheSameMissionAgain) {
    Fresh();
    ASSERT_TRUE(Load(3));
    Step();
    platform::Ref<GameManager> first = GameManager::instance;
    Press("SettingsButton");
    Press("AbortButton");
    Step();
    Press("Retry");
    Step();
    EXPECT_EQ(engine_->activeSceneIndex(), 3);
    EXPECT_EQ(platform::Time::timeScale(), 1.0f);
    // The same scene index was loaded again, so only the dead reference proves that the scoreboard
    // is a new one.
    EXPECT_FALSE(first);
    ASSERT_NE(GameManager::instance.get(), nullptr);
    // The paid mark starts out clear on the new scoreboard, so the second attempt can be scored
    // and paid.
    EXPECT_FALSE(GameManager::instance->resultsPaid);
    EXPECT_FALSE(Find("GameOverPanel")->activeSelf());
}

// Mission 2 with every suspect down: the end panel, its button to the results, the tallies, the
// score and what it pays. A top score grades "A+", which no later "A" replaces.
TEST_F(MissionScenes, ClearingTheHouseGradesPaysAndStoresTheBestGrade) {
    platform::Prefs::SetInt("Dollars", 100);
    Fresh();
    // Both the store and the wallet get 100. The results save the wallet plus the payout, so
    // setting the store alone would end at 36 and not 136.
    engine_->Record<Currency>().dollars = 100;
    platform::Random::InitState(1);
    ASSERT_TRUE(Load(2));
    Step();
    Player* player = GameObject::FindWithTag(Tags::Player)->GetComponent<Player>();
    // The damage is far above what a suspect survives, and the player is named as its source.
    // Suspects that aren't active are left out.
    for (const auto& object : engine_->objects())
        if (EnemyAI* suspect = object->GetComponent<EnemyAI>(); suspect && object->activeInHierarchy())
            suspect->TakeDamage(1000.0f, &player->transform(), false);
    // Gives the end panel up to 120 frames, or two seconds, and stops as soon as it shows.
    for (int i = 0; i < 120 && !Find("EndMissionPanel")->activeSelf(); ++i) Step();
    GameManager* gm = GameManager::instance.get();
    ASSERT_TRUE(Find("EndMissionPanel")->activeSelf());
    EXPECT_EQ(gm->noOfAgents, 0);
    Press("ResultsButton");
    EXPECT_EQ(TextOf("MissionText"), "MISSION ACCOMPLISHED");
    EXPECT_EQ(TextOf("HostilesKilled"), "6");
    EXPECT_EQ(TextOf("HostilesArrested"), "0");
    EXPECT_EQ(TextOf("UnauthorizedForce"), "0");
    // Six kills at 15 points make 90, which grades "E" and pays 40 percent, 36 dollars. None of
    // them counted as unauthorized, or the score would be far below zero.
    EXPECT_EQ(gm->score, 90);
    EXPECT_EQ(TextOf("Rating"), "E");
    EXPECT_EQ(TextOf("Dollars"), "36");
    EXPECT_EQ(platform::Prefs::GetString("SuburbHostage", "-"), "E");
    EXPECT_EQ(platform::Prefs::GetInt("Dollars", 0), 136);
    EXPECT_EQ(platform::Time::timeScale(), 0.0f);

    // The top band keeps the scene's label: "A+", and a later "A" does not replace it.
    EXPECT_EQ(std::string(GameManager::GradeFor(700)), "");
    EXPECT_TRUE(GameManager::BeatsStoredGrade("A+", "E"));
    EXPECT_FALSE(GameManager::BeatsStoredGrade("A", "A+"));
    EXPECT_FALSE(GameManager::BeatsStoredGrade("B", "A+"));
    Press("Retry");
    Step();
    // Read before any results have been shown, so this is the scene's own label and not a grade
    // that was worked out.
    EXPECT_EQ(TextOf("Rating"), "A+");
}

// Mission 4 left alone: the bomb goes off at its time, the player dies, the results follow a
// second later, failed, graded F, and nothing is paid.
TEST_F(MissionScenes, AnUntouchedBombMissionBlowsUpAndPaysNothing) {
    platform::Prefs::SetInt("Dollars", 250);
    Fresh();
    engine_->Record<Currency>().dollars = 250;
    platform::Random::InitState(1);
    ASSERT_TRUE(Load(4));
    Step();
    C4* bomb = GameManager::instance->c4->GetComponent<C4>();
    Player* player = GameObject::FindWithTag(Tags::Player)->GetComponent<Player>();
    // Coarse steps keep the run short: 300 seconds take about 3000 of them, and the limit of 3200
    // leaves 20 seconds for the blast and the results.
    constexpr float kStepSeconds = 0.1f;
    double blast = -1.0, results = -1.0;
    for (int i = 0; i < 3200 && results < 0.0; ++i) {
        Step(1, kStepSeconds);
        // The flag drops when the bomb goes off. Once the blast time is known the first test fails
        // and the bomb is no longer read, so the pointer isn't used after the explosion.
        if (blast < 0.0 && !bomb->doOnce) blast = platform::Time::time();
        if (results < 0.0 && Find("GameOverPanel")->activeSelf()) results = platform::Time::time();
    }
    ASSERT_GE(blast, 0.0) << "no blast";
    EXPECT_GE(blast, 300.0 - 1e-3);
    // The blast is noticed at the end of a step, so it may be seen up to one step late, between
    // 300.0 and 300.1. The extra 0.001 takes up rounding from adding many small steps.
    EXPECT_LT(blast, 300.0 + kStepSeconds + 1e-3);
    EXPECT_FALSE(player->isAlive);
    ASSERT_GE(results, 0.0) << "no results";
    EXPECT_NEAR(results - blast, 1.0, kStepSeconds + 1e-3);
    EXPECT_EQ(TextOf("MissionText"), "MISSION FAILED");
    EXPECT_EQ(TextOf("Rating"), "F");
    // The suspects were left standing and nothing was scored, so both the wallet and the store
    // keep their 250.
    EXPECT_EQ(TextOf("Dollars"), "0");
    EXPECT_EQ(platform::Prefs::GetInt("Dollars", 0), 250);
    EXPECT_EQ(engine_->Record<Currency>().dollars, 250);
    EXPECT_EQ(platform::Prefs::GetString("SuburbBomb", "-"), "F");
}

// Placement over seeds, for every mission: each character on a point of its area, one per
// point, as many per area as the mission says; suspects counted by the scoreboard; everyone on
// the navigation mesh; the bomb on a bomb point.
TEST_F(MissionScenes, EverySeedPlacesTheCastOnItsAreasPointsAndTheBombOnABombPoint) {
    constexpr int kSeeds = 6;   // each a whole build of the scene; the population's own draws get 200 seeds apart
    Fresh();
    for (const MissionRow& row : kMissions) {
        MissionDefinition m;
        ASSERT_TRUE(MissionDefinition::Load(row.key, m).ok());
        content::SpawnAreas areas;
        ASSERT_TRUE(content::SpawnAreas::Load(m.spawnAreas, areas).ok());
        // Stays empty for missions without a bomb, and the point check below is skipped for them.
        content::BombLayout bomb;
        if (m.bombMode) {
            ASSERT_TRUE(content::BombLayout::Load(m.bomb, bomb).ok());
        }
        for (int seed = 1; seed <= kSeeds; ++seed) {
            SCOPED_TRACE(std::string(row.key) + " seed " + std::to_string(seed));
            // Must come before the load, because the characters and the bomb are placed while the
            // scene is being built.
            platform::Random::InitState(static_cast<uint64_t>(seed));
            ASSERT_TRUE(Load(row.index));
            // Compared before the first step, while everyone still stands where the build put
            // them.
            testsupport::ExpectPlacement(*engine_, m, areas);
            EXPECT_EQ(GameManager::instance->noOfAgents, m.NoOfAgents());
            if (m.bombMode) {
                const Vector3 c4 = GameManager::instance->c4->transform().position();
                bool onPoint = false;
                // Near equality is enough, because the position has passed through a transform.
                // Which of the points was drawn doesn't matter.
                for (const Vector3& p : bomb.points) onPoint = onPoint || Vector3::Distance(p, c4) < 1e-4f;
                EXPECT_TRUE(onPoint);
            }
            Step();
            testsupport::ExpectAgentsOnTheMesh(*engine_);
        }
    }
}
