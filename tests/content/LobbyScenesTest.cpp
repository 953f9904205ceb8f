// The lobby and the loadout built from the shipped assets: what each screen starts with, the
// buttons as the layouts bind them, the scene changes, the loader's refusals, and the layout of
// every screen at three screen sizes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "content/LayerNames.h"
#include "content/MissionTable.h"
#include "content/SceneTable.h"
#include "foundation/StartUpInventory.h"
#include "foundation/Weapon.h"
#include "lobby/Currency.h"
#include "lobby/CustomizeSwat.h"
#include "lobby/LoadoutManager.h"
#include "lobby/MapSelection.h"
#include "lobby/PlayerLobby.h"
#include "platform/assets/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/input/Cursor.h"
#include "platform/input/InputService.h"
#include "platform/input/InputSource.h"
#include "platform/packages/AdvertisingService.h"
#include "platform/render/QualitySettings.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/Gun.h"
#include "player/Player.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;

// A missing file reads as empty text; Edit then fails on not finding what it should replace.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Truncating matters when the new text is shorter than the old, or the old tail would stay in the
// file.
void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Tab down for one frame, then up.
class TapTab final : public InputSource {
public:
    // Only the first poll reports the key down, so adding this source makes exactly one press,
    // however many frames follow.
    void Poll(InputService& input) override { input.SetKey(KeyCode::Tab, polls_++ == 0); }

private:
    int polls_ = 0;
};

// A private copy of the assets, an empty in-memory store and an engine with the game's scenes.
class LobbyScenes : public ::testing::Test {
protected:
    // mkdtemp fills in the X's of the array it is given, so the pattern must be writable and not a
    // literal. The tests edit assets on disk, which is why the root is switched to a copy before
    // any scene opens. The preferences get a borrowed pointer; the fixture keeps ownership of the
    // store.
    void SetUp() override {
        char pattern[] = "/tmp/roomclear-lobby-test-XXXXXX";
        const char* dir = mkdtemp(pattern);
        ASSERT_NE(dir, nullptr);
        root_ = dir;
        fs::copy(Assets::DefaultRoot(), root_, fs::copy_options::recursive);
        Assets::SetRoot(root_.string());
        Prefs::SetStore(store_.get());
    }
    // The engine goes first, while the store and the asset root it was built with are still in
    // place. The preferences, asset root, screen size and cursor belong to the process and not to
    // the engine, so they are put back by hand or the next test would start with this one's
    // values.
    void TearDown() override {
        engine_.reset();
        Prefs::SetStore(nullptr);
        Assets::SetRoot("");
        Screen::SetSize(1280, 720);
        Cursor::lockState = CursorLockMode::None;
        Cursor::visible = true;
        // With an error code remove_all reports failure instead of throwing, so a leftover folder
        // can't fail a test.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    // The store outlives the engine, so opening a scene a second time acts like starting the game
    // again: what was saved is still there, and what was only applied is lost. Object and
    // component pointers from before the call are dead afterwards.
    Engine& Open(int scene) {
        engine_.reset();   // one engine at a time: the old one's end clears the current engine
        engine_ = std::make_unique<Engine>();
        content::SceneTable::RegisterAll(engine_->scenes());
        std::string error;
        EXPECT_TRUE(engine_->LoadSceneNow(scene, error)) << error;
        Step();
        return *engine_;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine_->Step(1.0f / 60.0f);
    }
    // Hidden objects too, which GameObject::Find passes over.
    static GameObject* Find(const std::string& name) {
        // Returns the first object of that name in the current engine. Objects already marked for
        // destruction are passed over, so a name isn't matched to something on its way out.
        for (const auto& object : Engine::Current()->objects())
            if (object->name == name && !object->isDestroying()) return object.get();
        return nullptr;
    }
    static std::string TextOf(const std::string& name) { return Find(name)->GetComponent<Text>()->text; }
    // Looks at the parents too: a button that is itself switched on counts as hidden while its
    // panel is closed.
    static bool Shown(const std::string& name) { return Find(name)->activeInHierarchy(); }
    // Refuses what a player couldn't press, a hidden or disabled button, and then calls its
    // listeners directly. It doesn't notice another control lying on top; the layout test covers
    // that. The listeners run at once, but the tests step a frame before they look for a changed
    // scene. A failed ASSERT leaves only this helper.
    void Press(const std::string& name) {
        GameObject* object = Find(name);
        ASSERT_NE(object, nullptr) << name;
        ASSERT_TRUE(object->activeInHierarchy()) << name << " is hidden";
        Button* button = object->GetComponent<Button>();
        ASSERT_TRUE(button->interactable) << name;
        button->onClick.Invoke();
    }
    // Replaces the first match only, so the text to find must be specific enough. A missing match
    // is fatal, or a reworded asset would quietly turn a refusal case into a load of the unchanged
    // file. It has to run before the scene that reads the asset is opened.
    void Edit(const std::string& asset, const std::string& from, const std::string& to) {
        std::string text = ReadFile(root_ / asset);
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << asset << " has no " << from;
        text.replace(at, from.size(), to);
        WriteFile(root_ / asset, text);
    }

    fs::path root_;
    // Made anew for each test, so each begins as a first launch with nothing stored.
    std::unique_ptr<PrefsStore> store_ = PrefsStore::OpenInMemory();
    std::unique_ptr<Engine> engine_;
};

TEST_F(LobbyScenes, TheLobbyStartsFromTheStoreWithTheChosenWeaponInHand) {
    // The preferences are written before Open because the screens take their first values from
    // them as the scene starts.
    Prefs::SetInt("Dollars", 700);
    Prefs::SetInt("Level2", 1);
    Prefs::SetString("SuburbHostage", "B");
    Open(content::SceneTable::kLobby);

    EXPECT_EQ(TextOf("Dollars"), "700");
    EXPECT_EQ(TextOf("SuburbHostageGrade"), "B");
    EXPECT_EQ(TextOf("HospitalBombGrade"), "-");
    // The free card and the bought one (entry 1, "Level2") can be chosen; the others are for sale.
    for (const content::MissionTable::Mission& m : content::MissionTable::All()) {
        SCOPED_TRACE(std::string(m.ratingKey));
        // A negative entry marks the free mission. The stored key counts from one while the
        // entries count from zero, so "Level2" unlocks entry 1.
        const bool owned = m.levelEntry < 0 || m.levelEntry == 1;
        EXPECT_EQ(Find(std::string(m.ratingKey) + "Select")->GetComponent<Button>()->interactable, owned);
        // The free mission is left out, as nothing about it is for sale and a Buy button can't be
        // counted on.
        if (m.levelEntry >= 0) {
            EXPECT_EQ(Find(std::string(m.ratingKey) + "Buy")->activeSelf(), !owned);
        }
    }
    EXPECT_FALSE(Shown("CustomizeButton"));
    EXPECT_FALSE(Shown("MapSelectionButton"));
    EXPECT_FALSE(Shown("MapSelectionPanel"));

    auto* walker = Find("Walker")->GetComponent<PlayerLobby>();
    ASSERT_TRUE(walker->currentGun);
    EXPECT_EQ(walker->currentGun->weapon->itemName, engine_->Record<StartUpInventory>().primaryItem);
    // The mask is a set of bits, one for each layer, so the layer's number is shifted into place
    // and no other layer may be included.
    EXPECT_EQ(walker->mask, 1u << content::LayerNames::Require("Interactable"));
}

TEST_F(LobbyScenes, TheStationsRevealTheirButtonsAndTheMapSelectionBuysAndPlaysALevel) {
    Prefs::SetInt("Dollars", 500);
    Open(content::SceneTable::kLobby);
    GameObject* walker = Find("Walker");
    // Walk up to the stations: the customisation one on the left, the map one on the right.
    walker->transform().SetPosition({-3.0f, 0.1f, 1.5f});
    // The walker is placed by hand, so the station gets two frames to notice it before the button
    // is looked for.
    Step(2);
    EXPECT_TRUE(Shown("CustomizeButton"));
    walker->transform().SetPosition({3.0f, 0.1f, 1.5f});
    Step(2);
    EXPECT_TRUE(Shown("MapSelectionButton"));

    Press("MapSelectionButton");
    EXPECT_TRUE(Shown("MapSelectionPanel"));
    Press("SuburbButton");
    Press("HospitalButton");
    EXPECT_TRUE(Shown("SuburbPanel"));   // no map panel hides the other
    EXPECT_TRUE(Shown("HospitalPanel"));

    // The level costs all 500 dollars. The text, the stored balance and the stored unlock are
    // compared with no frame in between, so the purchase must write all of them at once.
    Press("SuburbBombBuy");   // entry 1
    EXPECT_EQ(TextOf("Dollars"), "0");
    EXPECT_EQ(Prefs::GetInt("Level2", 0), 1);
    EXPECT_EQ(Prefs::GetInt("Dollars", -1), 0);
    EXPECT_FALSE(Shown("SuburbBombBuy"));
    // The balance is now 0, so nothing may be sold: the unlock for "Level5" has to stay unset.
    Press("HospitalBombBuy");   // short: the advertisement panel instead
    EXPECT_TRUE(Shown("WatchAdPanel"));
    EXPECT_EQ(Prefs::GetInt("Level5", 0), 0);
    Press("CloseAdPanel");
    EXPECT_FALSE(Shown("WatchAdPanel"));

    Press("SuburbBombSelect");
    // Selecting only notes the scene; the change waits for the play button and the frame after it.
    EXPECT_EQ(Find("LobbyScreens")->GetComponent<MapSelection>()->sceneId, 4);
    Press("PlayButton");
    Step();
    EXPECT_EQ(engine_->activeSceneIndex(), 4);
    EXPECT_NE(GameObject::FindWithTag("Player"), nullptr);
}

TEST_F(LobbyScenes, TheLoadoutMarksBoughtWeaponsOffersLockedOnesAndChoosesOwnedOnes) {
    // 650 is chosen to fall between two prices: too little for the AK47 at 1000, enough for the
    // MP5 at 600, which leaves 50.
    Prefs::SetInt("Dollars", 650);
    Prefs::SetInt("M16L", 1);
    Open(content::SceneTable::kLoadout);
    StartUpInventory& loadout = engine_->Record<StartUpInventory>();
    // A copy, not a reference, so that later lines can tell whether the choice has moved.
    const std::string primaryBefore = loadout.primaryItem;

    // Looks the entry up on each call, by the weapon's name with "Entry" after it.
    auto entry = [](const std::string& name) { return Find(name + "Entry")->GetComponent<LoadoutManager>(); };
    EXPECT_FALSE(entry("M16")->locked);
    EXPECT_FLOAT_EQ(Find("M16Entry")->GetComponent<Image>()->color.a, 0.647f);
    EXPECT_TRUE(entry("AK47")->locked);
    EXPECT_FALSE(entry("M4")->locked);   // free, with no purchase stored
    EXPECT_FALSE(entry("EDER22")->locked);   // the built-in secondary
    EXPECT_EQ(TextOf("Dollars"), "650");

    // Pressing a locked weapon opens its own offer and shows its price, but leaves the chosen
    // weapon alone.
    Press("AK47Entry");
    EXPECT_TRUE(Shown("AK47Buy"));
    EXPECT_FALSE(Shown("MP5Buy"));
    EXPECT_EQ(TextOf("Price"), "1000");
    EXPECT_EQ(loadout.primaryItem, primaryBefore);
    Press("AK47Buy");   // short of 1000
    EXPECT_TRUE(Shown("WatchAdPanel"));
    Press("CloseAdPanel");

    Press("MP5Entry");
    Press("MP5Buy");
    EXPECT_EQ(TextOf("Dollars"), "50");
    EXPECT_EQ(Prefs::GetInt("MP5L", 0), 1);
    EXPECT_EQ(loadout.primaryItem, primaryBefore);   // bought, not chosen

    Press("M16Entry");
    EXPECT_EQ(loadout.primaryItem, "M16");
    EXPECT_TRUE(Shown("M16Model"));
    // Choosing an owned weapon also takes away the offer left open for the AK47.
    EXPECT_FALSE(Shown("AK47Buy"));
    Press("EDER22Entry");
    EXPECT_EQ(loadout.secondaryItem, "EDER22");
    EXPECT_TRUE(Shown("EDER22Model"));

    Press("BackButton");
    // The change back to the lobby happens inside the same engine, so the loadout record with the
    // M16 in it goes along to the walker.
    Step();
    EXPECT_EQ(engine_->activeSceneIndex(), content::SceneTable::kLobby);
    // No display model of the M16 in the walker's hands: it holds nothing rather than a wrong gun.
    EXPECT_FALSE(Find("Walker")->GetComponent<PlayerLobby>()->currentWeapon);
}

TEST_F(LobbyScenes, TheColourViewPagesBuysAndDressesTheSquadDisplay) {
    // Exactly the price of one colour, so the balance ends at 0.
    Prefs::SetInt("Dollars", 300);
    Open(content::SceneTable::kLoadout);
    Press("CustomizeButton");
    EXPECT_TRUE(Shown("ColorView"));
    EXPECT_FALSE(Shown("LoadoutView"));
    EXPECT_TRUE(Shown("PreviewOfficer"));
    EXPECT_FALSE(Shown("SquadDisplay"));
    Press("RightArrow");   // slot 1, desert: locked
    EXPECT_TRUE(Shown("BuyColor"));
    Press("BuyColor");
    EXPECT_EQ(TextOf("Dollars"), "0");
    // Colour slots count from zero and their keys from one: slot 1 is stored as "SwatColor2".
    EXPECT_EQ(Prefs::GetInt("SwatColor2", 0), 1);
    const StartUpInventory& loadout = engine_->Record<StartUpInventory>();
    // The purchase also puts the colour on, and the flags exclude each other: desert on means blue
    // off.
    EXPECT_TRUE(loadout.swatDesert);
    EXPECT_FALSE(loadout.swatBlue);
    Press("ReturnButton");
    EXPECT_TRUE(Shown("SquadDisplay"));
    // Reads the material on the body itself, so the test covers the dressing and not only the
    // record.
    EXPECT_EQ(Find("SquadDisplay")->transform().Find("Body")->gameObject().GetComponent<SkinnedMeshRenderer>()
                  ->sharedMaterial->name,
              "SwatDesert");
}

TEST_F(LobbyScenes, TheLoaderRefusesBadScreensWithOneLineAndBuildsNothing) {
    struct Case {
        int scene;
        // The text to find has to match the asset to the letter. Where it spans several lines, the
        // line breaks and indents inside the raw string are part of it, so reformatting the asset
        // breaks the case.
        const char* asset;
        const char* from;
        const char* to;
        // The whole message is compared, not a part of it, so the first fault found must be this
        // one and must name the exact place.
        const char* line;
    };
    // Each edit leaves valid JSON, so the refusal comes from a check on the content and not from
    // the parser. The values lie just outside what is allowed or clash with a neighbour: 5 where
    // entries end at 4, 9 where scenes end at 7, or one colour replaced by two, which makes seven
    // of six.
    const Case cases[] = {
        {0, "ui/lobby.json", R"("UnlockMap",
                      "int": 4)", R"("UnlockMap",
                      "int": 5)",
         "ui/lobby.json: HospitalBombBuy.onClick: UnlockMap takes a levelUnlock entry, 0 to 4, got 5"},
        {0, "ui/lobby.json", R"("int": 7)", R"("int": 9)",
         "ui/lobby.json: HospitalBombSelect.onClick: ChangeScene takes a mission's scene index, 2 to 7, got 9"},
        {0, "ui/lobby.json", R"("call": "Play")", R"("call": "Plya")",
         "ui/lobby.json: elements[5].children[6].onClick[0].call: MapSelection has no operation \"Plya\""},
        {0, "ui/lobby.json", R"("name": "Dollars")", R"("name": "Money")",
         "ui/lobby.json: elements: the lobby needs an element named \"Dollars\""},
        {1, "scenes/loadout.json", R"("cost": 800)", R"("cost": -800)",
         "scenes/loadout.json: weapons[0].cost: must be at least 0, got -800"},
        {1, "scenes/loadout.json", R"("cost": 300)", R"("cost": -1)",
         "scenes/loadout.json: customize.cost: must be at least 0, got -1"},
        {1, "scenes/loadout.json", R"("key": "AK47L")", R"("key": "MP5L")",
         "scenes/loadout.json: weapons[1].key: keyed weapon 1 must be \"AK47L\", got \"MP5L\""},
        {1, "scenes/loadout.json", R"("name": "MP5")", R"("name": "AK47")",
         "scenes/loadout.json: weapons[2].name: a primary passes its item's itemName \"MP5\", not \"AK47\""},
        {1, "ui/loadout.json", R"("name": "PriceTitle")", R"("name": "EDER22Buy")",
         "ui/loadout.json: EDER22Buy: the name of weapon \"EDER22\"'s row"},
        {1, "scenes/loadout.json", R"("name": "AK47")", R"("name": "AK-47")",
         "scenes/loadout.json: weapons[1].name: a primary passes its item's itemName \"AK47\", not \"AK-47\""},
        {1, "scenes/loadout.json", R"("isLockedBools": [
      false,)", R"("isLockedBools": [
      true,)", "scenes/loadout.json: customize.isLockedBools: slot 0 (blue) is owned from the start: its flag must be false"},
        {1, "scenes/loadout.json", R"({
      "name": "Military",
      "color": [
        0.33,
        0.36,
        0.22
      ]
    })", R"({"name": "x", "color": [0, 0, 0]}, {"name": "y", "color": [0, 0, 0]})",
         "scenes/loadout.json: colors: the colour screen has six slots, got 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string original = ReadFile(root_ / c.asset);
        Edit(c.asset, c.from, c.to);
        // A local engine, so it is gone before the next case makes its own. The fixture's engine
        // is never opened in this test.
        Engine engine;
        content::SceneTable::RegisterAll(engine.scenes());
        std::string error;
        EXPECT_FALSE(engine.LoadSceneNow(c.scene, error));
        EXPECT_EQ(error, c.line);
        // Zero objects means the screens are checked in full before the first one is built.
        EXPECT_EQ(engine.objectCount(), 0u) << "a bad asset must leave nothing half-built";
        // The original text goes back so that the next case has its own fault only.
        WriteFile(root_ / c.asset, original);
    }
}

// Every control shown under root (buttons and sliders), by name.
std::vector<std::pair<std::string, Rect>> Controls(GameObject& root) {
    std::vector<std::pair<std::string, Rect>> out;
    // Walks the tree with a list of its own instead of recursion. The order of the result doesn't
    // matter, since the caller compares all pairs.
    std::vector<Transform*> stack{&root.transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject& o = t->gameObject();
        // Skipping here also skips the children, as nothing under a hidden object can be shown.
        if (!o.activeInHierarchy()) continue;
        if (o.GetComponent<Button>() || o.GetComponent<Slider>())
            out.emplace_back(o.name, o.GetComponent<RectTransform>()->ScreenRect());
        for (int i = 0; i < t->childCount(); ++i) stack.push_back(t->GetChild(i));
    }
    return out;
}

// On screen, apart from one another, and big enough to press.
void ExpectLaidOut(std::initializer_list<GameObject*> roots, const char* screen) {
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    std::vector<std::pair<std::string, Rect>> controls;
    for (GameObject* root : roots)
        for (auto& control : Controls(*root)) controls.push_back(std::move(control));
    // Guards against a vacuous pass: a panel that is closed or empty has no controls, and the loop
    // below would find nothing wrong.
    EXPECT_GE(controls.size(), 2u) << screen;
    for (size_t i = 0; i < controls.size(); ++i) {
        const auto& [name, r] = controls[i];
        SCOPED_TRACE(std::string(screen) + " " + name + " at " + std::to_string(Screen::width()));
        EXPECT_GE(r.xMin(), 0.0f);
        EXPECT_GE(r.yMin(), 0.0f);
        EXPECT_LE(r.xMax(), w);
        EXPECT_LE(r.yMax(), h);
        // The smallest side allowed is 20 pixels on a screen 720 high and scales with the height:
        // 10 at 360 and 30 at 1080.
        EXPECT_GE(std::min(r.width, r.height), 20.0f * h / 720.0f);
        // Starting at i + 1 compares each pair once and no control with itself.
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const Rect& o = controls[j].second;
            // Two rectangles are apart when one ends before the other begins on at least one axis.
            // Edges that just touch count as apart.
            const bool apart = r.xMax() <= o.xMin() || o.xMax() <= r.xMin() || r.yMax() <= o.yMin() || o.yMax() <= r.yMin();
            EXPECT_TRUE(apart) << "overlaps " << controls[j].first;
        }
    }
}

TEST_F(LobbyScenes, EveryScreensControlsLieOnScreenApartAtThreeSizes) {
    Prefs::SetInt("M16L", 1);
    for (const auto& [width, height] : {std::pair{640, 360}, std::pair{1280, 720}, std::pair{1920, 1080}}) {
        // The size is set before the scene opens, so the screens are laid out for it from the
        // start. All three sizes have the same 16:9 shape, so this tests scaling and not other
        // proportions.
        Screen::SetSize(width, height);
        Open(content::SceneTable::kLobby);
        GameObject& lobbyUi = *Find("LobbyUI");
        // The walker isn't moved to the stations here; both buttons are switched on together, the
        // fullest state this screen can show.
        Find("CustomizeButton")->SetActive(true);
        Find("MapSelectionButton")->SetActive(true);
        ExpectLaidOut({&lobbyUi}, "lobby");
        Press("MapSelectionButton");
        Press("SuburbButton");
        Press("HospitalButton");
        ExpectLaidOut({Find("MapSelectionPanel")}, "map selection");
        Find("WatchAdPanel")->SetActive(true);
        ExpectLaidOut({Find("WatchAdPanel")}, "lobby's advertisement panel");

        Open(content::SceneTable::kLoadout);
        // All offers are forced on at once, though play shows them singly, so each one's place is
        // checked against the others.
        for (const char* buy : {"M16Buy", "AK47Buy", "MP5Buy", "FBSBuy", "M4Buy", "EDER22Buy"})
            Find(buy)->SetActive(true);
        ExpectLaidOut({Find("LoadoutView")}, "loadout");
        Press("CustomizeButton");
        Find("BuyColor")->SetActive(true);
        ExpectLaidOut({Find("ColorView")}, "colours");
        Find("WatchAdPanel")->SetActive(true);
        ExpectLaidOut({Find("WatchAdPanel")}, "loadout's advertisement panel");

        Open(content::MissionTable::kFirstIndex);
        Find("TouchControls")->SetActive(true);   // the player's buttons, shown in the touch scheme
        // Both roots go into one call so that the settings button is also compared with the
        // player's buttons, which lie in another tree.
        ExpectLaidOut({Find("SettingsUI"), Find("HUD")}, "settings button and the player's buttons");
        Press("SettingsButton");
        ExpectLaidOut({Find("SettingsPanel")}, "settings");
    }
}

TEST_F(LobbyScenes, AMissionRestoresTheSettingsStoresChangesAndAbortsThroughTheResultsToTheLobby) {
    Open(content::MissionTable::kFirstIndex);
    auto* player = GameObject::FindWithTag("Player")->GetComponent<Player>();
    // First launch: the sliders' scene values reach the player; nothing is stored.
    EXPECT_FLOAT_EQ(player->sensitivity, 0.5f);
    EXPECT_FLOAT_EQ(player->aimSensitivity, 0.3f);
    EXPECT_FALSE(Prefs::HasKey("Sensitivity"));
    EXPECT_FALSE(Prefs::HasKey("QualityValue"));
    EXPECT_FALSE(Shown("SettingsPanel"));

    Press("SettingsButton");
    EXPECT_TRUE(Shown("SettingsPanel"));
    // The slider's change reaches the player and the store in the same call, with no save button
    // and no frame between.
    Find("SensitivitySlider")->GetComponent<Slider>()->SetValue(1.25f);
    EXPECT_FLOAT_EQ(player->sensitivity, 1.25f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Sensitivity", 0.0f), 1.25f);
    Press("QualityLow");
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_FALSE(Prefs::HasKey("QualityValue"));   // applied, not saved

    // Two scene changes follow each other, to the results and then to the lobby, and each needs
    // its own frame before the next button exists.
    Press("AbortButton");
    Step();
    Press("LobbyResults");
    Step();
    EXPECT_EQ(engine_->activeSceneIndex(), content::SceneTable::kLobby);

    // A new engine on another mission with the same store: the sensitivity must come back,
    // although it was set in a different scene.
    Open(content::MissionTable::kFirstIndex + 3);
    // Fetched again because the old Player went with the old engine.
    player = GameObject::FindWithTag("Player")->GetComponent<Player>();
    EXPECT_FLOAT_EQ(player->sensitivity, 1.25f);
    EXPECT_FLOAT_EQ(Find("SensitivitySlider")->GetComponent<Slider>()->value(), 1.25f);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);   // the unsaved preset is gone
    Press("SettingsButton");
    Step();   // the restored value shows on the slider once the panel is up
    // The fill is the value's place within the slider's range, which starts at 0.05 and is 1.95
    // long: (1.25 - 0.05) / 1.95 is about 0.615.
    EXPECT_NEAR(Find("SensitivitySliderFill")->GetComponent<Image>()->fillAmount(), (1.25f - 0.05f) / 1.95f, 1e-5f);
    Press("QualityMedium");
    // Unlike the sliders, a preset is stored only by this button; before it the quality key
    // doesn't exist.
    Press("SaveButton");
    EXPECT_EQ(Prefs::GetInt("QualityValue", -1), 1);
    Press("CloseSettings");
    EXPECT_FALSE(Shown("SettingsPanel"));
}

TEST_F(LobbyScenes, OnTheDesktopTheCursorIsCapturedOnlyWhileWalking) {
    // Each Open makes a new engine with its own input service, so the desktop scheme has to be set
    // again each time. The extra frame lets the cursor follow it.
    auto open = [this](int scene) {
        Open(scene);
        InputService::Of(*engine_).SetControlScheme(ControlScheme::Desktop);
        Step();
    };
    open(content::SceneTable::kLobby);
    EXPECT_EQ(Cursor::lockState, CursorLockMode::Locked);
    // The button is shown by hand; showing it alone must not hold the walker's input, which only
    // the open panel does.
    Find("MapSelectionButton")->SetActive(true);
    EXPECT_FALSE(InputService::Of(*engine_).gameInputHeld());
    Press("MapSelectionButton");
    Step();
    EXPECT_EQ(Cursor::lockState, CursorLockMode::None);
    EXPECT_TRUE(Cursor::visible);
    EXPECT_TRUE(InputService::Of(*engine_).gameInputHeld());   // the walker stands while the panel is up
    Press("CloseMapSelection");
    Step();
    EXPECT_EQ(Cursor::lockState, CursorLockMode::Locked);
    EXPECT_FALSE(InputService::Of(*engine_).gameInputHeld());

    // The advertisement frees it and gives it back; the screen leaves it to the service meanwhile.
    Find("GetDollars")->GetComponent<Button>()->onClick.Invoke();
    Step();
    Press("WatchAdButton");
    Step(2);
    // Fatal, because a free cursor proves nothing about the advertisement unless one is really
    // showing.
    ASSERT_TRUE(AdvertisingService::Of(*engine_).showing());
    EXPECT_EQ(Cursor::lockState, CursorLockMode::None);

    open(content::SceneTable::kLoadout);
    EXPECT_EQ(Cursor::lockState, CursorLockMode::None);

    // A mission: Tab opens the settings, which frees the cursor and stills the player.
    open(content::MissionTable::kFirstIndex);
    EXPECT_EQ(Cursor::lockState, CursorLockMode::Locked);
    // The service takes ownership of the source. Two frames cover the key going down and coming up
    // again, and as it goes down once, the panel isn't toggled shut.
    InputService::Of(*engine_).AddSource(std::make_unique<TapTab>());
    Step(2);
    EXPECT_TRUE(Shown("SettingsPanel"));
    EXPECT_EQ(Cursor::lockState, CursorLockMode::None);
    EXPECT_TRUE(InputService::Of(*engine_).gameInputHeld());
    Press("CloseSettings");
    Step();
    EXPECT_EQ(Cursor::lockState, CursorLockMode::Locked);
    EXPECT_FALSE(InputService::Of(*engine_).gameInputHeld());
}

TEST_F(LobbyScenes, AWeaponWhoseItemNameIsNotItsAssetsNameIsChosenAndThenHeldByTheWalker) {
    // The asset is named "Carbine" but its itemName is "Carbine Mk2". The two differ on purpose,
    // so that any code that mixes them up fails to find the weapon.
    WriteFile(root_ / "items" / "carbine.json",
              R"({"kind": "Weapon", "name": "Carbine", "type": "Weapon", "amount": 1, "itemName": "Carbine Mk2"})");
    std::string profile = ReadFile(root_ / "weapons" / "m4.json");
    // The length 12 is that of the text searched for, quotes included, and 13 on the next line is
    // that of the old path. If the M4's profile no longer holds the text, find returns npos and
    // replace throws, which ends the test instead of writing a wrong profile.
    profile.replace(profile.find(R"("name": "M4")"), 12, R"("name": "Carbine")");
    profile.replace(profile.find("items/m4.json"), 13, "items/carbine.json");
    WriteFile(root_ / "weapons" / "carbine.json", profile);
    // The walker carries the new weapon after the M4, so picking simply the first one would give
    // the wrong gun.
    Edit("prefabs/walker.json", R"("weapons/m4.json")", R"("weapons/m4.json", "weapons/carbine.json")");
    // The new row goes in at the front of the list and is free, so it can be chosen with an empty
    // store.
    Edit("scenes/loadout.json", R"("weapons": [)",
         R"("weapons": [{"name": "Carbine Mk2", "item": "items/carbine.json", "kind": "primary", "cost": 0, "free": true},)");

    Open(content::SceneTable::kLoadout);
    // The row is named after the itemName, with its space, and the loadout record keeps that same
    // name.
    Press("Carbine Mk2Entry");
    EXPECT_EQ(engine_->Record<StartUpInventory>().primaryItem, "Carbine Mk2");
    Press("BackButton");
    Step(2);
    auto* walker = Find("Walker")->GetComponent<PlayerLobby>();
    ASSERT_TRUE(walker->currentWeapon);
    // The object in the walker's hands bears the profile's name, so the match must have been made
    // through the item's itemName.
    EXPECT_EQ(walker->currentWeapon->name, "Carbine");
    EXPECT_TRUE(walker->currentWeapon->activeSelf());
    EXPECT_FALSE(Find("M4")->activeSelf());
}

}  // namespace
