// The lobby played end to end on an offscreen window at 640x360, the way a player would on a
// desktop: walk up to a station and click, buy and play a level, go back, buy and choose a
// weapon, watch an advertisement, dress the squad, and start again with the same saved store.
// Each screen is drawn and read back: none may come out of one colour. With ROOMCLEAR_SHOTS set
// to a folder the pictures are also written there as PNG files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/ScreenshotFile.h"
#include "content/SceneTable.h"
#include "foundation/StartUpInventory.h"
#include "lobby/LoadoutManager.h"
#include "lobby/PlayerLobby.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Cursor.h"
#include "platform/input/InputService.h"
#include "platform/input/InputSource.h"
#include "platform/math/Quaternion.h"
#include "platform/packages/AdvertisingService.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/GlRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRenderer.h"
#include "platform/window/DriverAllocations.h"
#include "platform/window/Window.h"
#include "support/GameProcess.h"

namespace {

using namespace platform;

constexpr int kWidth = 640;
constexpr int kHeight = 360;

// The mouse of the test: a position and the left button, delivered at the next frame.
class Mouse final : public InputSource {
public:
    Vector2 position{kWidth / 2.0f, kHeight / 2.0f};
    bool down = false;
    void Poll(InputService& input) override {
        input.SetMousePosition(position);
        input.SetMouseButton(0, down);
    }
};

class Window640 {
public:
    static Window* Get() {
        static Window640 holder;
        return holder.window_.isOpen() ? &holder.window_ : nullptr;
    }
    static inline std::string error;

private:
    Window640() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        const DriverAllocations driver;
        WindowSettings s;
        s.width = kWidth;
        s.height = kHeight;
        s.vsync = false;
        s.resizable = false;
        window_.Open(s, error);
    }
    ~Window640() {
        const DriverAllocations driver;
        window_.Close();
    }
    Window window_;
};

// One run of the game: an engine drawing to the window, the scenes, a store in a folder that
// outlives the run.
class Session {
public:
    explicit Session(const std::string& dataDir) {
        PrefsOpenResult opened = PrefsStore::OpenInDir(dataDir);
        EXPECT_TRUE(opened.Ok()) << opened.error;
        store_ = std::move(opened.store);
        Prefs::SetStore(store_.get());
        Screen::SetSize(kWidth, kHeight);
        engine_ = std::make_unique<Engine>();
        InputService& input = InputService::Of(*engine_);
        input.SetControlScheme(ControlScheme::Desktop);
        mouse_ = static_cast<Mouse*>(input.AddSource(std::make_unique<Mouse>()));
        const DriverAllocations driver;
        std::string error;
        renderer_ = &GlRenderer::Of(*engine_);
        EXPECT_TRUE(renderer_->Initialize(error)) << error;
        renderer_->SetOutputSize(kWidth, kHeight);
        ui_ = &UIRenderer::Of(*engine_);
        EXPECT_TRUE(ui_->Initialize(Window640::Get()->handle(), Window640::Get()->glContext(), error)) << error;
        content::SceneTable::RegisterAll(engine_->scenes());
        EXPECT_TRUE(engine_->LoadSceneNow(content::SceneTable::kLobby, error)) << error;
        Step(3);
    }
    ~Session() {
        const DriverAllocations driver;
        ui_->Shutdown();
        renderer_->Shutdown();
        engine_.reset();
        Prefs::SetStore(nullptr);
        Screen::SetSize(1280, 720);
        Cursor::lockState = CursorLockMode::None;
        Cursor::visible = true;
    }

    Engine& engine() { return *engine_; }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine_->Step(1.0f / 60.0f);
    }

    static GameObject* Find(const std::string& name) {
        for (const auto& object : Engine::Current()->objects())
            if (object->name == name && !object->isDestroying()) return object.get();
        return nullptr;
    }
    static std::string TextOf(const std::string& name) { return Find(name)->GetComponent<Text>()->text; }

    // A left click where the button lies on the screen, as the UI routes it.
    void Click(const std::string& name) {
        GameObject* object = Find(name);
        ASSERT_NE(object, nullptr) << name;
        ASSERT_TRUE(object->activeInHierarchy()) << name << " is hidden";
        mouse_->position = object->GetComponent<RectTransform>()->ScreenCenter();
        Step();
        mouse_->down = true;
        Step();
        mouse_->down = false;
        Step(2);
    }
    // The captured mouse presses the station button in view.
    void ClickCaptured() {
        mouse_->down = true;
        Step();
        mouse_->down = false;
        Step(2);
    }
    void StandAt(Vector3 feet, float yaw) {
        GameObject* walker = Find("Walker");
        walker->transform().SetPositionAndRotation(feet, Quaternion::Euler(0.0f, yaw, 0.0f));
        Step(3);
    }

    // Draws the frame and reads it back; the picture must show more than one colour.
    void Shot(const std::string& name) {
        Step();
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        ASSERT_TRUE(Window640::Get()->ReadPixels(rgba, w, h));
        ASSERT_EQ(w, kWidth);
        std::set<uint32_t> colours;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4) colours.insert(rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2]);
        EXPECT_GT(colours.size(), 8u) << name << " is (nearly) one colour";
        if (const char* dir = std::getenv("ROOMCLEAR_SHOTS")) {
            std::string error;
            EXPECT_TRUE(app::ScreenshotFile::Write(std::string(dir) + "/" + name + ".png", rgba, w, h, error)) << error;
        }
    }

private:
    std::unique_ptr<PrefsStore> store_;
    std::unique_ptr<Engine> engine_;
    Mouse* mouse_ = nullptr;
    GlRenderer* renderer_ = nullptr;
    UIRenderer* ui_ = nullptr;
};

TEST(LobbyFlow, BuyPlayReturnBuyChooseWatchAndRestartWithTheSameStore) {
    if (!Window640::Get()) GTEST_SKIP() << "no OpenGL 3.3 context here: " << Window640::error;
    const testsupport::TempDir data("roomclear-lobby-flow");
    {
        PrefsOpenResult seed = PrefsStore::OpenInDir(data.path());
        ASSERT_TRUE(seed.Ok()) << seed.error;
        Prefs::SetStore(seed.store.get());
        Prefs::SetInt("Dollars", 1200);
        Prefs::SetStore(nullptr);
    }
    {
        Session run(data.path());
        EXPECT_EQ(Cursor::lockState, CursorLockMode::Locked);
        run.Step(200);   // the fade-in
        run.Shot("lobby");
        // Up to the map station on the right of the far wall, and a click on its button.
        run.StandAt({3.0f, 0.05f, 1.0f}, 0.0f);
        ASSERT_TRUE(Session::Find("MapSelectionButton")->activeSelf());
        run.Shot("lobby-station");
        run.ClickCaptured();
        ASSERT_TRUE(Session::Find("MapSelectionPanel")->activeInHierarchy());
        EXPECT_EQ(Cursor::lockState, CursorLockMode::None);
        run.Click("SuburbButton");
        run.Click("HospitalButton");
        run.Click("SuburbHostileBuy");
        EXPECT_EQ(Session::TextOf("Dollars"), "700");
        run.Shot("map-selection");
        run.Click("SuburbHostileSelect");
        run.Click("PlayButton");
        ASSERT_EQ(run.engine().activeSceneIndex(), 3);
        run.Step(150);   // the fade-in
        run.Shot("mission");
        Session::Find("SettingsButton")->GetComponent<Button>()->onClick.Invoke();
        run.Step();
        run.Shot("settings");
        // Abort stops the game under the results, which take the clicks on top; Lobby resumes
        // time, so the lobby's fade-in runs.
        run.Click("AbortButton");
        ASSERT_TRUE(Session::Find("GameOverPanel")->activeInHierarchy());
        EXPECT_EQ(Session::TextOf("Rating"), "F");
        run.Shot("results");
        run.Click("LobbyResults");
        ASSERT_EQ(run.engine().activeSceneIndex(), content::SceneTable::kLobby);
        EXPECT_EQ(Prefs::GetString("SuburbHostile", "-"), "F");
        EXPECT_EQ(Time::timeScale(), 1.0f);

        // To the customisation station on the left, into the loadout.
        run.StandAt({-3.0f, 0.05f, 1.0f}, 0.0f);
        run.ClickCaptured();
        ASSERT_EQ(run.engine().activeSceneIndex(), content::SceneTable::kLoadout);
        EXPECT_EQ(Cursor::lockState, CursorLockMode::None);
        run.Click("AK47Entry");
        run.Click("AK47Buy");   // 1000 > 700
        ASSERT_TRUE(Session::Find("WatchAdPanel")->activeInHierarchy());
        run.Shot("loadout-watch-ad");
        run.Click("WatchAdButton");
        ASSERT_TRUE(AdvertisingService::Of(run.engine()).showing());
        run.Step(60);
        run.Shot("advertisement");
        run.Step(5 * 60);
        run.Click("Close");
        EXPECT_FALSE(AdvertisingService::Of(run.engine()).showing());
        EXPECT_EQ(Session::TextOf("Dollars"), "750");
        run.Click("CloseAdPanel");
        run.Click("MP5Entry");
        run.Click("MP5Buy");
        EXPECT_EQ(Session::TextOf("Dollars"), "150");
        run.Click("MP5Entry");
        EXPECT_EQ(run.engine().Record<StartUpInventory>().primaryItem, "MP5");
        run.Shot("loadout");
        run.Click("CustomizeButton");
        run.Click("RightArrow");
        run.Shot("colours");
        run.Click("ReturnButton");
        run.Click("BackButton");
        ASSERT_EQ(run.engine().activeSceneIndex(), content::SceneTable::kLobby);
    }
    // A new start of the game: the store kept the dollars and what was bought; the choice of
    // weapon lived for the run only.
    Session again(data.path());
    EXPECT_EQ(Session::TextOf("Dollars"), "150");
    EXPECT_TRUE(Session::Find("SuburbHostileSelect")->GetComponent<Button>()->interactable);
    EXPECT_FALSE(Session::Find("SuburbBombSelect")->GetComponent<Button>()->interactable);
    EXPECT_EQ(again.engine().Record<StartUpInventory>().primaryItem, StartUpInventory{}.primaryItem);
    again.engine().LoadScene(content::SceneTable::kLoadout);
    again.Step(2);
    EXPECT_FALSE(Session::Find("MP5Entry")->GetComponent<LoadoutManager>()->locked);
    EXPECT_TRUE(Session::Find("AK47Entry")->GetComponent<LoadoutManager>()->locked);
}

}  // namespace
