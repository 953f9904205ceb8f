/*
 * Drives the advertising service one frame at a time and checks which reports its listener gets
 * and in what order. A small world owns the engine, binds the services to it and holds a recording
 * listener, whose log the tests compare as a single string. Requests go in between frames or from
 * a component's Update, a step delivers the reports, and the comparison follows. Enumerators are
 * logged as plain integers, so renumbering one changes the expected strings. Cursor state and time
 * scale outlive a world, so they are set back after use.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/input/Cursor.h"
#include "platform/input/Input.h"
#include "platform/input/InputService.h"
#include "platform/packages/AdPlaceholder.h"
#include "platform/packages/AdvertisingService.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

using namespace platform;

namespace {

constexpr float kStep = 1.0f / 60.0f;

// Writes every report it gets as one line, so a test compares the whole story at once.
class Recorder final : public Component, public AdsInitializationListener, public AdsLoadListener, public AdsShowListener {
public:
    // Entries are appended in arrival order, each closed by a semicolon, so a missing, repeated or
    // reordered report changes the string.
    std::string log;
    std::function<void(Recorder&)> onUpdate;   // run once, in the next Update
    void Update() override {
        if (!onUpdate) return;
        // The function is moved out and the member cleared before the call, so it cannot run a
        // second time, and a callback may queue a new one for the following Update.
        auto call = std::move(onUpdate);
        onUpdate = nullptr;
        call(*this);
    }
    void OnInitializationComplete() override { log += "init ok;"; }
    void OnInitializationFailed(AdsInitializationError e, const std::string& m) override {
        log += "init failed " + std::to_string(static_cast<int>(e)) + " " + m + ";";
    }
    void OnAdsAdLoaded(const std::string& u) override { log += "loaded " + u + ";"; }
    // The message is left out here and in the show failure, so those expectations pin down the
    // unit and the code but not the wording. Initialisation failures do log theirs.
    void OnAdsFailedToLoad(const std::string& u, AdsLoadError e, const std::string&) override {
        log += "load failed " + u + " " + std::to_string(static_cast<int>(e)) + ";";
    }
    void OnAdsShowFailure(const std::string& u, AdsShowError e, const std::string&) override {
        log += "show failed " + u + " " + std::to_string(static_cast<int>(e)) + ";";
    }
    void OnAdsShowStart(const std::string& u) override { log += "start " + u + ";"; }
    void OnAdsShowClick(const std::string& u) override { log += "click " + u + ";"; }
    void OnAdsShowComplete(const std::string& u, AdsShowCompletionState s) override {
        log += "complete " + u + " " + std::to_string(static_cast<int>(s)) + ";";
    }
};

// The engine is the first member because the services and the listener below it are initialised in
// declaration order and need it to exist.
struct AdWorld {
    Engine engine;
    InputService& input = InputService::Of(engine);
    UISystem& ui = UISystem::Of(engine);
    AdvertisingService& ads = AdvertisingService::Of(engine);
    Recorder* rec = GameObject::Create("Listener")->AddComponent<Recorder>();

    // Starts from a locked, hidden cursor, the opposite of what a show needs, so a test can see
    // both the release and the return to this state.
    AdWorld() {
        Cursor::lockState = CursorLockMode::Locked;
        Cursor::visible = false;
    }
    // Cursor state is static, so it is put back for whichever test runs next.
    ~AdWorld() {
        Cursor::lockState = CursorLockMode::None;
        Cursor::visible = true;
    }
    void Step(int frames = 1, float dt = kStep) {
        for (int i = 0; i < frames; ++i) engine.Step(dt);
    }
    // Initialised, and the unit loaded.
    void Ready(const std::string& unit) {
        ads.Initialize("1234", true, rec);
        ads.Load(unit, rec);
        // Two frames are needed: the first reports the initialisation, the second the load that
        // waited for it. Clearing the log afterwards lets a test compare just what its own calls
        // cause.
        Step(2);
        rec->log.clear();
    }
    void Press(Button* button) {
        // A failed assertion here returns from this helper and not from the test that called it.
        ASSERT_NE(button, nullptr);
        // The layout is brought up to date first, because the point to press is read from the
        // button's rectangle.
        ui.RefreshLayout();
        const Vector2 at = button->GetComponent<RectTransform>()->ScreenCenter();
        // Down and up share one pointer id and one point, with no frame between them, so together
        // they make a click on whatever lies there.
        ui.PointerDown(7, at);
        ui.PointerUp(7, at);
    }
};

TEST(AdvertisingService, ReportsArriveAtTheNextFrameNeverInsideTheCall) {
    AdWorld w;
    w.ads.Initialize("1234", true, w.rec);
    w.ads.Load("Rewarded_Android", w.rec);   // asked before the initialisation has reported
    // An unknown unit is also answered through the queue: its failure, code 3, arrives in the same
    // frame as the other unit's success and after it, in the order asked.
    w.ads.Load("Nonsense", w.rec);
    EXPECT_EQ(w.rec->log, "");
    EXPECT_EQ(w.ads.StateOf("Rewarded_Android"), AdvertisingService::UnitState::Loading);
    w.Step();
    EXPECT_EQ(w.rec->log, "init ok;");   // the waiting loads go after it
    w.Step();
    EXPECT_EQ(w.rec->log, "init ok;loaded Rewarded_Android;load failed Nonsense 3;");
    EXPECT_EQ(w.ads.StateOf("Rewarded_Android"), AdvertisingService::UnitState::Ready);
    // A failed request for an unknown name leaves no trace in the unit table.
    EXPECT_EQ(w.ads.StateOf("Nonsense"), AdvertisingService::UnitState::Unknown);
    EXPECT_EQ(w.ads.gameId(), "1234");
    EXPECT_TRUE(w.ads.testMode());
}

TEST(AdvertisingService, FailuresAsTheTestSetsThem) {
    // One row sets up a failure, names the unit to load and gives the full log expected. The
    // arrange step is a plain function pointer, so its lambdas cannot capture.
    struct Case {
        const char* name;
        void (*arrange)(AdvertisingService&);
        const char* unit;
        const char* log;
    };
    const Case cases[] = {
        {"initialisation fails: waiting loads fail with it",
         [](AdvertisingService& a) { a.FailInitialization(AdsInitializationError::AdBlockerDetected, "blocked"); },
         "Rewarded_Android", "init failed 3 blocked;load failed Rewarded_Android 1;"},
        {"a load fails", [](AdvertisingService& a) { a.FailLoads("Rewarded_Android", AdsLoadError::NoFill, "none"); },
         "Rewarded_Android", "init ok;load failed Rewarded_Android 4;"},
        {"another unit's failure leaves this one alone",
         [](AdvertisingService& a) { a.FailLoads("Rewarded_iOS", AdsLoadError::NoFill, "none"); },
         "Rewarded_Android", "init ok;loaded Rewarded_Android;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world for each row keeps a failure arranged in one from leaking into the next.
        AdWorld w;
        // Arranged before Initialize, so the failure is already in place when the requests are
        // made.
        c.arrange(w.ads);
        w.ads.Initialize("1234", false, w.rec);
        w.ads.Load(c.unit, w.rec);
        // Initialisation and load take a frame each; the third would expose a report sent twice.
        w.Step(3);
        EXPECT_EQ(w.rec->log, c.log);
    }
    AdWorld empty;
    // An empty game id fails with code 2 without any failure being arranged.
    empty.ads.Initialize("", true, empty.rec);
    empty.Step();
    EXPECT_EQ(empty.rec->log, "init failed 2 no game id;");
}

// Walks through the reasons a show is refused: code 1 before initialisation, 2 for a unit that is
// not loaded, 3 for an unknown one and 4 while another show is running.
TEST(AdvertisingService, ShowsOnlyAReadyUnitAndUsesItUp) {
    AdWorld w;
    w.ads.Show("Rewarded_Android", w.rec);
    w.Step();
    EXPECT_EQ(w.rec->log, "show failed Rewarded_Android 1;") << "before initialisation";
    w.Ready("Rewarded_Android");
    w.ads.Show("Interstitial_Android", w.rec);
    w.ads.Show("Nonsense", w.rec);
    // This failure belongs to a unit that is not shown here, so it must not disturb the show of
    // the other unit further down.
    w.ads.FailShows("Rewarded_iOS", AdsShowError::InternalError, "broken");
    w.Step();
    EXPECT_EQ(w.rec->log, "show failed Interstitial_Android 2;show failed Nonsense 3;");
    EXPECT_FALSE(w.ads.showing());

    w.rec->log.clear();
    w.ads.Show("Rewarded_Android", w.rec);
    w.ads.Show("Rewarded_Android", w.rec);
    // The service counts as showing as soon as Show returns, a frame before the start is reported.
    // That is why the second call is refused although both come in the same frame.
    EXPECT_TRUE(w.ads.showing());
    w.Step();
    EXPECT_EQ(w.rec->log, "start Rewarded_Android;show failed Rewarded_Android 4;");
    w.ads.Skip();
    // Lets the completion of the skipped show arrive before the log is cleared, so the last
    // comparison holds nothing but the refusal.
    w.Step();
    w.rec->log.clear();
    w.ads.Show("Rewarded_Android", w.rec);   // used up by the show before
    w.Step();
    EXPECT_EQ(w.rec->log, "show failed Rewarded_Android 2;");
}

TEST(AdvertisingService, ThePlaceholderEndsWithExactlyOneCompletion) {
    struct Case {
        const char* name;
        float timeScale;
        int pressAfterFrames;   // -1: the scene unloads instead
        bool pressClose;
        const char* log;
    };
    // At 60 frames a second, 301 frames are just over 5 s and 100 frames about 1.7 s. The
    // completion codes are 0 for a skip and 1 for an advertisement that ran out and was closed.
    const Case cases[] = {
        {"skipped at once", 1.0f, 1, false, "start Rewarded_Android;complete Rewarded_Android 0;"},
        {"watched to the end and closed", 1.0f, 301, true, "start Rewarded_Android;complete Rewarded_Android 1;"},
        {"the countdown runs with the game paused", 0.0f, 301, true,
         "start Rewarded_Android;complete Rewarded_Android 1;"},
        {"Close before the end is not there", 1.0f, 100, true, "start Rewarded_Android;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdWorld w;
        w.Ready("Rewarded_Android");
        // Set after Ready, so loading runs at normal speed and just the show is affected. It is
        // put back at the end of the loop because the scale is shared by later worlds.
        Time::SetTimeScale(c.timeScale);
        w.ads.Show("Rewarded_Android", w.rec);
        w.Step(c.pressAfterFrames);
        AdPlaceholder* p = w.ads.placeholder();
        ASSERT_NE(p, nullptr);
        if (c.pressClose) {
            // Close is only on screen once the countdown is over; a press where it would be
            // finds the sheet (a click on the advertisement) or Skip.
            if (p->closeButton->gameObject().activeInHierarchy()) w.Press(p->closeButton.get());
        } else {
            w.Press(p->skipButton.get());
        }
        // One frame would deliver the completion; the others leave room for a second one to show
        // up in the log.
        w.Step(3);
        EXPECT_EQ(w.rec->log, c.log);
        Time::SetTimeScale(1.0f);
    }

    AdWorld w;
    w.Ready("Rewarded_Android");
    w.ads.Show("Rewarded_Android", w.rec);
    w.Step();
    w.ads.OnSceneUnloading();
    // The show has already been ended by the unloading scene, so this skip must add nothing: a
    // single completion, with code 2.
    w.ads.Skip();
    w.Step(2);
    EXPECT_EQ(w.rec->log, "start Rewarded_Android;complete Rewarded_Android 2;");
}

TEST(AdvertisingService, CountdownShowsWholeSecondsThenClose) {
    AdWorld w;
    w.Ready("Interstitial_Android");
    // Set before Show, so that this show runs for 2 s.
    w.ads.showSeconds = 2.0f;
    w.ads.Show("Interstitial_Android", w.rec);
    AdPlaceholder* p = w.ads.placeholder();
    // About 1.98 s are left after one frame and the text still says 2, so the seconds are rounded
    // up.
    w.Step();
    EXPECT_EQ(p->countdownText->text, "Ends in 2 s");
    EXPECT_TRUE(p->skipButton->gameObject().activeSelf());
    EXPECT_FALSE(p->closeButton->gameObject().activeSelf());
    w.Step(60);   // one second and a frame
    EXPECT_EQ(p->countdownText->text, "Ends in 1 s");
    // This makes 122 frames, or about 2.03 s, which is past the end: Skip gives way to Close.
    w.Step(61);
    EXPECT_EQ(p->countdownText->text, "Finished");
    EXPECT_FALSE(p->skipButton->gameObject().activeSelf());
    EXPECT_TRUE(p->closeButton->gameObject().activeSelf());
    // A press on the sheet counts as a click and leaves the placeholder open, so Close can still
    // be pressed after it.
    w.Press(p->body.get());
    w.Press(p->closeButton.get());
    w.Step(2);
    EXPECT_EQ(w.rec->log, "start Interstitial_Android;click Interstitial_Android;complete Interstitial_Android 1;");
    // The placeholder is gone once the show has ended, so the pointer taken above must not be used
    // from here on.
    EXPECT_EQ(w.ads.placeholder(), nullptr);
}

TEST(AdvertisingService, ADestroyedListenersReportsAreDropped) {
    AdWorld w;
    w.Ready("Rewarded_Android");
    Recorder* gone = GameObject::Create("Gone")->AddComponent<Recorder>();
    // Asks, and is destroyed at the end of the same frame, before its reports go out.
    gone->onUpdate = [&w](Recorder& self) {
        w.ads.Load("Rewarded_iOS", &self);
        w.ads.Show("Rewarded_Android", &self);
        platform::Destroy(&self.gameObject());
    };
    w.Step();
    w.ads.Skip();
    w.Step(2);
    // This is the world's own listener: it asked for nothing after Ready, and reports meant for
    // the destroyed one must not be passed to it.
    EXPECT_EQ(w.rec->log, "");
    EXPECT_EQ(GameObject::Find("Gone"), nullptr);
    EXPECT_EQ(w.ads.StateOf("Rewarded_iOS"), AdvertisingService::UnitState::Ready) << "the load itself still ran";
}

TEST(AdvertisingService, WhileShowingGameCodeReadsNoInputAndTheCursorIsFree) {
    AdWorld w;
    w.Ready("Rewarded_Android");
    const InputBinding w_key[] = {InputBinding::Key(KeyCode::W)};
    w.input.actions().Bind(0, w_key);
    // The key is held down for the rest of the test and never released, which the last checks
    // depend on.
    w.input.SetKey(KeyCode::W, true);
    w.Step();
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    EXPECT_TRUE(Input::GetAction(0));

    w.ads.Show("Rewarded_Android", w.rec);
    // No step lies between Show and this check: the cursor is freed inside the call.
    EXPECT_EQ(Cursor::lockState, CursorLockMode::None);
    EXPECT_TRUE(Cursor::visible);
    w.input.TouchDown(3, {300, 300});
    w.Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_FALSE(Input::GetAction(0));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(w.input.touchCount(), 1) << "the service itself still sees the finger";

    w.Press(w.ads.placeholder()->skipButton.get());   // the UI still routes pointers
    w.Step();
    // Nobody pressed the key again, so this shows that the show hid the input from game code
    // without clearing the state beneath it.
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    EXPECT_EQ(Cursor::lockState, CursorLockMode::Locked);
    EXPECT_FALSE(Cursor::visible);
}

}  // namespace
