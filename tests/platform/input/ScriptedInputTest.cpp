/*
 * Plays JSON scripts through a ScriptedInputSource inside a real engine and checks what the static
 * Input queries report frame by frame. A script has to be loaded and its source handed to the
 * engine's InputService before stepping; each engine step then advances the timeline by one frame,
 * counted from 1, and the queries describe that frame until the next step. The later tests cover
 * the loader: the exact text of its errors, which paths it accepts, and how it copes with a very
 * long script. The last two check the queries without an engine and the names of the key codes.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "platform/assets/Assets.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputService.h"
#include "platform/input/ScriptedInputSource.h"

namespace {

using platform::Input;
using platform::InputService;
using platform::KeyCode;
using platform::ScriptedInputSource;
using platform::TouchPhase;

// Frame n begins (n - 1) * 0.1 s into the run, which lets script times be converted to frame
// numbers by hand.
constexpr float kStep = 0.1f;

// An engine with a script playing into its input service.
struct ScriptWorld {
    platform::Engine engine;
    // Not owned: the source is moved into the engine's input service, so this pointer must not be
    // used once the engine is gone.
    ScriptedInputSource* script = nullptr;

    // Loads the text before the source is handed over, so the first step already sees the whole
    // timeline. EXPECT is used because gtest's ASSERT macros cannot return from a constructor; a
    // script that fails to load is recorded as a failure and the test runs on.
    explicit ScriptWorld(const std::string& text) {
        auto source = std::make_unique<ScriptedInputSource>();
        const platform::AssetError error = source->LoadText(text, "script.json");
        EXPECT_TRUE(error.ok()) << error.message;
        script = InputService::Of(engine).AddSource(std::move(source));
    }
    void Step() { engine.Step(kStep); }
};

// What a finger looks like in one frame; phase "-" means no touch at all.
struct TouchFrame {
    const char* phase;
    // Position and the motion since the previous frame, in the script's own units. They are not
    // looked at when the phase is "-".
    float x, y, dx, dy;
};

// Turns a phase into the word used in the frame tables, so a mismatch prints as "moved" against
// "stationary" and not as raw enum values.
std::string PhaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began: return "began";
        case TouchPhase::Moved: return "moved";
        case TouchPhase::Stationary: return "stationary";
        case TouchPhase::Ended: return "ended";
        case TouchPhase::Canceled: return "canceled";
    }
    return "?";
}

// Steps once before checking each row, so on a fresh world row 0 describes frame 1. It handles one
// finger with id 0 only; scripts with more fingers need their own checks.
void ExpectTouchFrames(ScriptWorld& world, const std::vector<TouchFrame>& frames) {
    for (size_t f = 0; f < frames.size(); ++f) {
        world.Step();
        const TouchFrame& want = frames[f];
        SCOPED_TRACE("frame " + std::to_string(f + 1));
        // The conversion to std::string compares the characters; comparing the two const char
        // pointers would compare addresses.
        if (std::string(want.phase) == "-") {
            EXPECT_EQ(Input::touchCount(), 0);
            continue;
        }
        // A fatal failure here returns from this helper and skips the remaining rows, but the
        // calling test carries on after the call.
        ASSERT_EQ(Input::touchCount(), 1);
        const platform::Touch& t = Input::GetTouch(0);
        EXPECT_EQ(t.fingerId, 0);
        EXPECT_EQ(PhaseName(t.phase), want.phase);
        EXPECT_FLOAT_EQ(t.position.x, want.x);
        EXPECT_FLOAT_EQ(t.position.y, want.y);
        EXPECT_FLOAT_EQ(t.deltaPosition.x, want.dx);
        EXPECT_FLOAT_EQ(t.deltaPosition.y, want.dy);
    }
}

// Follows one finger through its whole life. In frame 3 it goes from (900, 300) through (910, 295)
// to (915, 290), so the delta is measured from the previous frame's position: 15 and -10. Frames 4
// and 5 have no events and must still report the finger, as stationary.
TEST(ScriptedInput, TouchPhasesFrameByFrame) {
    ScriptWorld world(R"({"events":[
        {"frame":2,"touch":{"id":0,"phase":"began","x":900,"y":300}},
        {"frame":3,"touch":{"id":0,"phase":"moved","x":910,"y":295}},
        {"frame":3,"touch":{"id":0,"phase":"moved","x":915,"y":290}},
        {"frame":6,"touch":{"id":0,"phase":"moved","x":915,"y":290}},
        {"frame":7,"touch":{"id":0,"phase":"ended","x":920,"y":290}}]})");
    ExpectTouchFrames(world, {
        {"-", 0, 0, 0, 0},
        {"began", 900, 300, 0, 0},
        {"moved", 915, 290, 15, -10},       // two moves in one frame add up
        {"stationary", 915, 290, 0, 0},
        {"stationary", 915, 290, 0, 0},
        {"stationary", 915, 290, 0, 0},     // a "move" to where it already is does not move it
        {"ended", 920, 290, 5, 0},          // reported once, with its last bit of motion
        {"-", 0, 0, 0, 0},
        {"-", 0, 0, 0, 0},
    });
}

// All three events fall in frame 1, yet a game has to see both ends of the tap, so the end is held
// back to frame 2. The move is folded into the starting position, 120 instead of 100, with no
// delta because there was no earlier frame to measure from. The ended event gives no position and
// keeps the last one.
TEST(ScriptedInput, QuickTapStillReportsBeganThenEnded) {
    ScriptWorld world(R"({"events":[
        {"frame":1,"touch":{"id":0,"phase":"began","x":100,"y":100}},
        {"frame":1,"touch":{"id":0,"phase":"moved","x":120,"y":100}},
        {"frame":1,"touch":{"id":0,"phase":"ended"}}]})");
    ExpectTouchFrames(world, {
        {"began", 120, 100, 0, 0},
        {"ended", 120, 100, 0, 0},
        {"-", 0, 0, 0, 0},
    });
}

// A touch with a range and no phase begins in the first frame, is held through the last one and
// reports its end in the frame after: [1,2] ends in frame 3. The script's "cancelled" is accepted
// and shows up as the Canceled phase.
TEST(ScriptedInput, HeldTouchRangeAndCancel) {
    ScriptWorld world(R"({"events":[
        {"frames":[1,2],"touch":{"id":0,"x":50,"y":60}},
        {"frame":4,"touch":{"id":0,"phase":"began","x":1,"y":2}},
        {"frame":5,"touch":{"id":0,"phase":"cancelled"}}]})");
    ExpectTouchFrames(world, {
        {"began", 50, 60, 0, 0},
        {"stationary", 50, 60, 0, 0},
        {"ended", 50, 60, 0, 0},
        {"began", 1, 2, 0, 0},              // the id is free again once the last touch has gone
        {"canceled", 1, 2, 0, 0},
        {"-", 0, 0, 0, 0},
    });
}

// Touches are listed in the order they began, not by id, so finger 3 stays ahead of finger 1. An
// index is therefore no stable name for a finger: once finger 3 has gone, finger 1 moves from
// index 1 to index 0.
TEST(ScriptedInput, TwoFingersKeepTheirOrderAndIds) {
    ScriptWorld world(R"({"events":[
        {"frame":1,"touch":{"id":3,"phase":"began","x":10,"y":10}},
        {"frame":2,"touch":{"id":1,"phase":"began","x":1000,"y":10}},
        {"frame":3,"touch":{"id":3,"phase":"ended"}}]})");
    world.Step();
    world.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    // Frame 3 still lists the finger that lifted, so its end can be read; it leaves the list in
    // frame 4.
    world.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    world.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(5).fingerId, -1);   // out of range reads as no touch
}

// Covers key names in either case ("W" and "w"), a held range, and the names "1" and "right",
// which stand for Alpha1 and mouse button 1.
TEST(ScriptedInput, KeysDownHeldUp) {
    ScriptWorld world(R"({"events":[
        {"frame":1,"key":"W","down":true},
        {"frame":3,"key":"w","down":false},
        {"frames":[2,3],"key":"LeftShift"},
        {"frame":5,"key":"Space","down":true},
        {"frame":5,"key":"Space","down":false},
        {"frame":6,"key":"1","down":true},
        {"frame":6,"button":"right","down":true}]})");
    // The first three columns are for W and the last three for LeftShift. The range [2,3] gives
    // shift its press in frame 2, a plain hold in frame 3 and its release in frame 4, one frame
    // past the range.
    struct Expect { bool held, down, up, shiftHeld, shiftDown, shiftUp; };
    const std::vector<Expect> frames = {
        {true, true, false, false, false, false},
        {true, false, false, true, true, false},
        {false, false, true, true, false, false},
        {false, false, false, false, false, true},
    };
    for (size_t f = 0; f < frames.size(); ++f) {
        world.Step();
        SCOPED_TRACE("frame " + std::to_string(f + 1));
        EXPECT_EQ(Input::GetKey(KeyCode::W), frames[f].held);
        EXPECT_EQ(Input::GetKeyDown(KeyCode::W), frames[f].down);
        EXPECT_EQ(Input::GetKeyUp(KeyCode::W), frames[f].up);
        EXPECT_EQ(Input::GetKey(KeyCode::LeftShift), frames[f].shiftHeld);
        EXPECT_EQ(Input::GetKeyDown(KeyCode::LeftShift), frames[f].shiftDown);
        EXPECT_EQ(Input::GetKeyUp(KeyCode::LeftShift), frames[f].shiftUp);
    }
    // A key pressed and released within one frame is still a press.
    world.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    // Press and release are both reported for frame 5, while the held state already shows the
    // outcome, which is up.
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::anyKeyDown());
    world.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Alpha1));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // Frame 7 has no events: the press is no longer new, but the button stays held until something
    // releases it.
    world.Step();
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_TRUE(world.script->finished());   // nothing releases the button, but the timeline is done
}

TEST(ScriptedInput, EventsAtTimesLandInTheFirstFrameThatBeginsAtOrAfterThem) {
    // Frames of 0.1 s begin at 0, 0.1, 0.2, 0.3, ...: time 0.25 is frame 4, time 0.3 too.
    ScriptWorld world(R"({"events":[
        {"time":0.25,"key":"E","down":true},
        {"time":0.3,"key":"Q","down":true},
        {"times":[0.5,0.7],"key":"R"}]})");
    // Every frame that matches is collected, so an event that fires twice fails the test just as
    // one in the wrong frame does.
    std::vector<int> eDown, qDown, rHeld;
    for (int f = 1; f <= 10; ++f) {
        world.Step();
        if (Input::GetKeyDown(KeyCode::E)) eDown.push_back(f);
        if (Input::GetKeyDown(KeyCode::Q)) qDown.push_back(f);
        if (Input::GetKey(KeyCode::R)) rHeld.push_back(f);
    }
    EXPECT_EQ(eDown, std::vector<int>{4});
    EXPECT_EQ(qDown, std::vector<int>{4});
    // The end of a time range is exclusive, unlike that of a frame range. Frames 6 and 7 begin at
    // 0.5 and 0.6 and hold the key; frame 8 begins at 0.7 and does not.
    EXPECT_EQ(rHeld, (std::vector<int>{6, 7}));
    EXPECT_TRUE(world.script->finished());
}

TEST(ScriptedInput, TimedEventsFollowRealTimeWhileTheGameIsPaused) {
    ScriptWorld world(R"({"events":[{"time":0.2,"key":"Escape","down":true}]})");
    // With a scale of 0 the scaled game time stands still. The event must fire all the same in the
    // third step, which begins 0.2 s of unscaled time into the run.
    platform::Time::SetTimeScale(0.0f);
    world.Step();
    world.Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    world.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
}

// An axis reads a tenth of the frame's motion, so a dx of 5 gives 0.5. Motion from several events
// in one frame is summed: in frame 3 the range adds 1 and the single event 10, giving 1.1. Frame 4
// has no events and reads 0.
TEST(ScriptedInput, MouseMotionBecomesTheMouseAxes) {
    ScriptWorld world(R"({"events":[
        {"frame":1,"mouse":{"dx":5,"dy":-2,"x":640,"y":360}},
        {"frames":[2,3],"mouse":{"dx":1,"dy":3}},
        {"frame":3,"mouse":{"dx":10}}]})");
    const std::vector<std::pair<float, float>> axes = {{0.5f, -0.2f}, {0.1f, 0.3f}, {1.1f, 0.3f}, {0.0f, 0.0f}};
    for (size_t f = 0; f < axes.size(); ++f) {
        world.Step();
        SCOPED_TRACE("frame " + std::to_string(f + 1));
        EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), axes[f].first);
        EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), axes[f].second);
    }
    // The position is still the one set in frame 1, although later events carried dx and dy:
    // relative motion feeds the axes and leaves the position alone.
    EXPECT_EQ(Input::mousePosition(), (platform::Vector2{640, 360}));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST(ScriptedInput, RestartPlaysTheTimelineAgain) {
    ScriptWorld world(R"({"events":[{"frame":2,"key":"G","down":true},{"frame":3,"key":"G","down":false}]})");
    int presses = 0;
    for (int f = 0; f < 4; ++f) {
        world.Step();
        presses += Input::GetKeyDown(KeyCode::G) ? 1 : 0;
    }
    // Frame numbers count from the next step again, so the press scripted for frame 2 comes in the
    // engine's sixth step.
    world.script->Restart();
    for (int f = 0; f < 4; ++f) {
        world.Step();
        presses += Input::GetKeyDown(KeyCode::G) ? 1 : 0;
    }
    EXPECT_EQ(presses, 2);
}

// A script that must be refused and the complete message expected for it, in the form file, key
// path, problem.
struct BadScript {
    const char* text;
    const char* line;
};

class ScriptErrors : public testing::TestWithParam<BadScript> {};

// Loads a good script first and then the bad one into the same source, so one test checks both the
// message and that a failed load changes nothing.
TEST_P(ScriptErrors, ReportFileKeyPathAndProblem) {
    ScriptedInputSource source;
    ASSERT_TRUE(source.LoadText(R"({"events":[{"frame":1,"key":"A","down":true}]})", "good.json").ok());
    const platform::AssetError error = source.LoadText(GetParam().text, "s.json");
    // The whole message is compared, so any change to the loader's wording has to be made in the
    // table below as well.
    EXPECT_EQ(error.message, GetParam().line);
    // A bad script leaves the one loaded before it in place.
    platform::Engine engine;
    // The service takes ownership of what it is given, so it gets a heap copy of the local source.
    // The copy carries the loaded script with it, and the press of A in frame 1 shows which script
    // that is.
    ScriptedInputSource* kept = InputService::Of(engine).AddSource(std::make_unique<ScriptedInputSource>(source));
    engine.Step(kStep);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    (void)kept;
}

// Each row runs as a test of its own. Event indices in the key paths count from 0, so a mistake in
// the second event is reported at events[1]. The rows also pin down that misspelt keys such as
// "dwon" are errors and are not skipped silently.
INSTANTIATE_TEST_SUITE_P(
    Script, ScriptErrors,
    testing::Values(
        BadScript{R"({})", "s.json: events: missing required key"},
        BadScript{R"({"events":[{"key":"W","down":true}]})",
                  "s.json: events[0]: needs exactly one of frame, frames, time, times"},
        BadScript{R"({"events":[{"frame":1,"time":2,"key":"W","down":true}]})",
                  "s.json: events[0]: needs exactly one of frame, frames, time, times"},
        BadScript{R"({"events":[{"frame":1,"key":"W","down":true},{"frame":2,"key":"Wx","down":true}]})",
                  "s.json: events[1].key: unknown key \"Wx\""},
        BadScript{R"({"events":[{"frame":1,"key":"W"}]})", "s.json: events[0].down: missing required key"},
        BadScript{R"({"events":[{"frame":1}]})", "s.json: events[0]: needs exactly one of key, button, touch, mouse, click"},
        BadScript{R"({"events":[{"frame":1,"key":"W","touch":{},"down":true}]})",
                  "s.json: events[0]: needs exactly one of key, button, touch, mouse, click"},
        BadScript{R"({"events":[{"frames":[5,2],"key":"W"}]})",
                  "s.json: events[0].frames: the last frame comes before the first"},
        BadScript{R"({"events":[{"frames":[5],"key":"W"}]})", "s.json: events[0].frames: expected [first, last]"},
        BadScript{R"({"events":[{"frames":[1,5],"key":"W","down":true}]})",
                  "s.json: events[0].down: not used with a range: the key is held through it"},
        BadScript{R"({"events":[{"times":[2,1],"key":"W"}]})",
                  "s.json: events[0].times: the end must come after the start"},
        BadScript{R"({"events":[{"frame":"one","key":"W","down":true}]})",
                  "s.json: events[0].frame: expected an integer, got a string"},
        BadScript{R"({"events":[{"frame":1,"touch":{"id":0,"phase":"began","x":5}}]})",
                  "s.json: events[0].touch.y: missing required key"},
        BadScript{R"({"events":[{"frame":1,"touch":{"id":-1,"phase":"ended"}}]})",
                  "s.json: events[0].touch.id: must be at least 0, got -1"},
        BadScript{R"({"events":[{"frames":[1,2],"mouse":{"x":1,"y":2}}]})",
                  "s.json: events[0].mouse.x: a position cannot repeat over a range"},
        BadScript{R"({"events":[{"frame":1,"key":"W","down":true,"dwon":false}]})",
                  "s.json: events[0].dwon: unknown key"},
        BadScript{R"({"events":[{"frame":1,"mouse":{}}]})",
                  "s.json: events[0].mouse: needs at least one of dx, dy, scroll, x, y"},
        BadScript{R"({"events":[{"frames":[1,9],"mouse":{}}]})",
                  "s.json: events[0].mouse: needs at least one of dx, dy, scroll, x, y"}));

TEST(ScriptedInput, FilesAndAssets) {
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "roomclear_input_scripts";
    std::filesystem::create_directories(dir / "scripts");
    {
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before LoadFile opens it.
        std::ofstream(dir / "scripts" / "tap.json") << R"({"events":[{"frame":1,"key":"T","down":true}]})";
    }
    ScriptedInputSource source;
    EXPECT_TRUE(source.LoadFile((dir / "scripts" / "tap.json").string()).ok());
    const std::string missing = (dir / "none.json").string();
    // A problem with the file as a whole has no key path, so "(file)" stands in its place.
    EXPECT_EQ(source.LoadFile(missing).message, missing + ": (file): cannot open the file");

    platform::Assets::SetRoot(dir.string());
    EXPECT_TRUE(source.LoadAsset("scripts/tap.json").ok());
    // An asset path that climbs above the root must come back as a failure.
    EXPECT_TRUE(source.LoadAsset("../tap.json").failed());
    // The root is set through a static call and would outlast this test, so it is changed before
    // the directory it names is deleted.
    platform::Assets::SetRoot("");
    std::filesystem::remove_all(dir);
}

// A path that is not a regular file is refused at once, instead of read forever (/dev/zero) or
// waited on (a FIFO nobody writes to).
TEST(ScriptedInput, OnlyRegularFilesAreRead) {
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "roomclear_input_fifo";
    std::filesystem::create_directories(dir);
    const std::string fifo = (dir / "pipe.json").string();
    // mkfifo fails if the path already exists, so a pipe left over from an interrupted run is
    // removed first.
    std::filesystem::remove(fifo);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ScriptedInputSource source;
    // A character device, a FIFO and a directory. The first element is spelled as a std::string
    // because the braced list needs one element type.
    for (const std::string& path : {std::string("/dev/zero"), fifo, dir.string()})
        EXPECT_EQ(source.LoadFile(path).message, path + ": (file): not a regular file");
    std::filesystem::remove_all(dir);
}

// A long script loads in time linear in its events (it once took seconds for a hundred
// thousand) and keeps them all, in order.
TEST(ScriptedInput, ALongScriptLoadsWhole) {
    constexpr int kEvents = 100000;
    std::string text = R"({"events":[)";
    for (int i = 0; i < kEvents; ++i) {
        if (i > 0) text += ',';
        // Two events share each frame, a press and then a release: i = 0 and 1 give frame 1, and i
        // = 99999 gives frame 50000.
        text += R"({"frame":)" + std::to_string(i / 2 + 1) + R"(,"key":"G","down":)" + (i % 2 == 0 ? "true}" : "false}");
    }
    text += "]}";
    // An empty event list is valid. The world starts with one, and the long script replaces it
    // before the first step.
    ScriptWorld world("{\"events\":[]}");
    ASSERT_TRUE(world.script->LoadText(text, "long.json").ok());
    int presses = 0;
    for (int frame = 0; frame < 3; ++frame) {
        world.Step();
        presses += Input::GetKeyDown(KeyCode::G) ? 1 : 0;
    }
    // G goes down and up in every frame, so three steps give three presses. Events out of order or
    // lost near the start would change the count.
    EXPECT_EQ(presses, 3);
    EXPECT_FALSE(world.script->finished());
}

// The static queries must be callable with no engine alive and then give neutral answers. This
// relies on the engines of other tests being destroyed, since a current one would answer in their
// place.
TEST(ScriptedInput, NoEngineMeansNoInput) {
    EXPECT_EQ(platform::Engine::Current(), nullptr);
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetTouch(0).fingerId, -1);
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(Input::controlScheme(), platform::ControlScheme::Desktop);
}

TEST(KeyCodes, NamesRoundTrip) {
    // Every value from 1 up to the count must have a name that leads back to that same value, so a
    // key added without a name, or with a duplicate one, fails here.
    for (int i = 1; i < platform::kKeyCodeCount; ++i) {
        const auto key = static_cast<KeyCode>(i);
        EXPECT_EQ(platform::KeyCodeFromName(platform::KeyCodeName(key)), key) << platform::KeyCodeName(key);
    }
    EXPECT_EQ(platform::KeyCodeFromName("leftshift"), KeyCode::LeftShift);
    EXPECT_EQ(platform::KeyCodeFromName("7"), KeyCode::Alpha7);
    EXPECT_EQ(platform::KeyCodeFromName("None"), KeyCode::None);
    // An empty name gives None, the same answer as the name "None", so a caller cannot tell the
    // two apart by the result.
    EXPECT_EQ(platform::KeyCodeFromName(""), KeyCode::None);
}

}  // namespace
