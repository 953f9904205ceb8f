// The real executable in a window (SDL's offscreen video and dummy audio drivers): a scripted
// walk through the test room ends in a screenshot of the requested size with a picture in it,
// with the player about a walking distance further on; play is paced though the driver ignores
// vsync, measuring runs are not; and the window's options are checked.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "app/Options.h"
#include "content/SceneTable.h"
#include "platform/assets/Assets.h"
#include "support/GameProcess.h"

namespace {

const std::string kTestRoom = std::to_string(content::SceneTable::kTestRoom);

using testsupport::GameRun;

// Under SDL's offscreen video and dummy audio drivers: no display or sound device needed.
GameRun RunGame(const std::string& dataDir, const std::string& args) {
    return testsupport::RunGame(args, dataDir, "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
}

bool PlayerPosition(const std::string& output, float& x, float& y, float& z) {
    const size_t at = output.find("player position: ");
    if (at == std::string::npos) return false;
    std::istringstream line(output.substr(at + 17));
    line >> x >> y >> z;
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
}

// The first value of a key anywhere in a JSON document.
const nlohmann::json* FindKey(const nlohmann::json& j, const std::string& key) {
    if (j.is_object()) {
        if (j.contains(key)) return &j.at(key);
        for (const auto& [k, v] : j.items()) {
            (void)k;
            if (const nlohmann::json* found = FindKey(v, key)) return found;
        }
    } else if (j.is_array()) {
        for (const auto& v : j)
            if (const nlohmann::json* found = FindKey(v, key)) return found;
    }
    return nullptr;
}

// Metres per second of the player's walk, from its prefab.
float WalkingSpeed() {
    std::ifstream file(std::string(platform::Assets::DefaultRoot()) + "/prefabs/player.json");
    const nlohmann::json prefab = nlohmann::json::parse(file, nullptr, false);
    const nlohmann::json* walk = FindKey(prefab, "walkSpeed");
    const nlohmann::json* multiplier = FindKey(prefab, "speedMultiplier");
    if (!walk || !walk->is_number()) return NAN;
    return walk->get<float>() * (multiplier && multiplier->is_number() ? multiplier->get<float>() : 1.0f);
}

TEST(WindowedRun, AScriptedWalkEndsInAScreenshotWithThePlayerFurtherOn) {
    const testsupport::TempDir scratch("roomclear-window-test");
    const std::string dir = scratch.path();
    const std::string script = dir + "/walk.json";
    // Two seconds of W, then half a second of the mouse moving right: a look to the right.
    std::ofstream(script) << R"({"events": [
        {"times": [0.0, 2.0], "key": "W"},
        {"times": [2.0, 2.5], "mouse": {"dx": 12}}
    ]})";
    const std::string shot = dir + "/last.png";
    const std::string common = " --scene " + kTestRoom + " --seed 1 --dt 0.0166666667 --verbose";

    const GameRun start = RunGame(dir, "--headless --frames 1" + common);
    float x0 = NAN, y0 = NAN, z0 = NAN;
    ASSERT_TRUE(PlayerPosition(start.output, x0, y0, z0)) << start.output;

    const GameRun r = RunGame(dir, "--width 640 --height 360 --frames 180 --input-script " + script + " --screenshot " +
                                     shot + common);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("first frame"), std::string::npos) << r.output;

    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(shot.c_str(), &w, &h, &channels, 3);
    ASSERT_NE(pixels, nullptr) << "no PNG at " << shot;
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 360);
    std::set<int> colours;
    for (int i = 0; i < w * h; ++i) colours.insert(pixels[i * 3] << 16 | pixels[i * 3 + 1] << 8 | pixels[i * 3 + 2]);
    stbi_image_free(pixels);
    EXPECT_GT(colours.size(), 8u) << "the picture is (nearly) one colour";

    float x = NAN, y = NAN, z = NAN;
    ASSERT_TRUE(PlayerPosition(r.output, x, y, z)) << r.output;
    const float speed = WalkingSpeed();
    ASSERT_TRUE(std::isfinite(speed));
    // Forward is +z at the start; the look comes after the walk, so the walk stays straight.
    EXPECT_NEAR(z - z0, 2.0f * speed, 0.15f * 2.0f * speed);
    EXPECT_NEAR(x, x0, 0.05f);
    EXPECT_NEAR(y, y0, 0.05f);
}

// The window's own input joins the script's without changing it: the mouse turns, the strafe
// and the walk move the player to the very place a headless run with the same steps reaches.
TEST(WindowedRun, AScriptTurnsAndStrafesThePlayerAsInAHeadlessRun) {
    const testsupport::TempDir scratch("roomclear-window-test");
    const std::string dir = scratch.path();
    const std::string script = dir + "/turn.json";
    std::ofstream(script) << R"({"events": [
        {"frames": [5, 40], "mouse": {"dx": 24, "dy": -6}},
        {"frames": [45, 90], "key": "D"},
        {"frames": [60, 110], "key": "W"}
    ]})";
    const std::string common = " --scene " + kTestRoom + " --frames 120 --seed 1 --dt 0.0166666667 --verbose --input-script " + script;
    const GameRun headless = RunGame(dir, "--headless" + common);
    const GameRun windowed = RunGame(dir, "--width 320 --height 180" + common);
    ASSERT_EQ(windowed.status, 0) << windowed.output;
    float hx = NAN, hy = NAN, hz = NAN, wx = NAN, wy = NAN, wz = NAN;
    ASSERT_TRUE(PlayerPosition(headless.output, hx, hy, hz)) << headless.output;
    ASSERT_TRUE(PlayerPosition(windowed.output, wx, wy, wz)) << windowed.output;
    // Turned 36 degrees right before moving: both the strafe and the walk carry it to +x.
    EXPECT_GT(hx, 0.5f);
    EXPECT_EQ(wx, hx);
    EXPECT_EQ(wy, hy);
    EXPECT_EQ(wz, hz);
}

TEST(WindowedRun, TheTestRoomAt1280x720ShowsItsCeilingAPatternedFloorAndTheHud) {
    const testsupport::TempDir scratch("roomclear-window-test");
    const std::string dir = scratch.path();
    const std::string shot = dir + "/room.png";
    // Long enough for the start's fade from black to be over.
    const GameRun r = RunGame(dir, "--scene " + kTestRoom + " --seed 1 --width 1280 --height 720 --frames 200 --dt 0.025 --screenshot " + shot);
    ASSERT_EQ(r.status, 0) << r.output;
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(shot.c_str(), &w, &h, &channels, 3);
    ASSERT_NE(pixels, nullptr) << "no PNG at " << shot;
    ASSERT_EQ(w, 1280);
    ASSERT_EQ(h, 720);
    auto at = [&](int x, int y) {   // from the top-left, as the file has it
        const unsigned char* p = pixels + (static_cast<size_t>(y) * 1280 + static_cast<size_t>(x)) * 3;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };

    // The top rows (right of the HUD) are a lit ceiling, not the sky or the black before it.
    int ceiling = 0, skyOrBlack = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 400; x < 1280; x += 4) {
            const auto c = at(x, y);
            const bool sky = c[2] > c[0] + 20;
            const bool black = c[0] + c[1] + c[2] < 30;
            (sky || black ? skyOrBlack : ceiling) += 1;
        }
    EXPECT_EQ(skyOrBlack, 0) << ceiling;

    // The floor, bottom left (clear of the gun and the ledge): a pattern of many shades.
    std::set<int> shades;
    for (int y = 650; y < 720; y += 2)
        for (int x = 0; x < 560; x += 2) {
            const auto c = at(x, y);
            shades.insert((c[0] / 16) << 8 | (c[1] / 16) << 4 | (c[2] / 16));
        }
    EXPECT_GE(shades.size(), 6u);

    // The HUD: the health bar's red and its read-out's light text beside it.
    int red = 0, text = 0;
    for (int y = 24; y < 54; ++y)
        for (int x = 20; x < 340; ++x) {
            const auto c = at(x, y);
            red += c[0] > 170 && c[1] < 70 && c[2] < 70 ? 1 : 0;
            text += x > 295 && c[0] > 200 && c[1] > 200 && c[2] > 200 ? 1 : 0;
        }
    stbi_image_free(pixels);
    EXPECT_GT(red, 2000);
    EXPECT_GT(text, 20);
}

TEST(WindowedRun, BenchFramesPrintsTheFrameTimePercentiles) {
    const testsupport::TempDir scratch("roomclear-window-test");
    const std::string dir = scratch.path();
    const GameRun r = RunGame(dir, "--scene " + kTestRoom + " --seed 1 --width 320 --height 180 --bench-frames 20");
    ASSERT_EQ(r.status, 0) << r.output;
    const size_t at = r.output.find("frames 20 at 320x180 ");
    ASSERT_NE(at, std::string::npos) << r.output;
    const size_t figures = r.output.find("median ", at);
    ASSERT_NE(figures, std::string::npos) << r.output;
    double median = -1.0, p95 = -1.0, p99 = -1.0;
    ASSERT_EQ(std::sscanf(r.output.c_str() + figures, "median %lf ms, p95 %lf ms, p99 %lf ms", &median, &p95, &p99), 3)
        << r.output;
    EXPECT_GT(median, 0.0);
    EXPECT_LE(median, p95);
    EXPECT_LE(p95, p99);
}

// The frame interval a run printed with --verbose, in milliseconds; NAN when it printed none.
double MeanFrameInterval(const std::string& output) {
    const size_t at = output.find("mean frame interval ");
    double ms = NAN;
    if (at == std::string::npos || std::sscanf(output.c_str() + at, "mean frame interval %lf ms", &ms) != 1) return NAN;
    return ms;
}

TEST(WindowedRun, PlayIsPacedToSixtyUnderADriverThatIgnoresVsyncAndMeasuringIsNot) {
    const testsupport::TempDir scratch("roomclear-window-test");
    const std::string dir = scratch.path();
    const std::string common = "--scene " + kTestRoom + " --seed 1 --width 320 --height 180 --verbose ";

    const GameRun play = RunGame(dir, common + "--frames 60");
    ASSERT_EQ(play.status, 0) << play.output;
    // A lower bound only: a slow machine draws slower, never faster.
    EXPECT_GE(MeanFrameInterval(play.output), 15.0) << play.output;
    // The limiter paces it, unless this machine draws so slowly that the frames alone fill the
    // period (a sanitized build under load): then the loop rightly leaves it to the display.
    const bool limited = play.output.find("paced by the frame limiter at 60 fps") != std::string::npos;
    const bool slowEnough = play.output.find("paced by vsync") != std::string::npos;
    EXPECT_TRUE(limited || slowEnough) << play.output;

    for (const char* measured : {"--bench-frames 30", "--frames 30 --dt 0.0166666667"}) {
        const GameRun r = RunGame(dir, common + measured);
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_TRUE(std::isfinite(MeanFrameInterval(r.output))) << r.output;
        EXPECT_NE(r.output.find("unpaced"), std::string::npos) << measured << "\n" << r.output;
    }
}

TEST(WindowedRun, WindowOptionsParseAndBadOnesStopWithOneLine) {
    app::Options o;
    std::string message;
    const char* good[] = {"roomclear", "--width", "640", "--height", "360", "--fullscreen", "--touch",
                          "--frames", "3", "--screenshot", "/tmp/x.png", "--dt", "0.02"};
    ASSERT_EQ(app::ParseOptions(static_cast<int>(std::size(good)), good, o, message), -1) << message;
    EXPECT_EQ(o.width, 640);
    EXPECT_EQ(o.height, 360);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_TRUE(o.touch);
    EXPECT_TRUE(o.dtGiven);
    EXPECT_EQ(o.screenshot, "/tmp/x.png");

    const std::vector<std::vector<const char*>> bad = {
        {"--width", "abc"},
        {"--width", "0"},
        {"--height", "-5"},
        {"--bench-frames", "0"},
        {"--screenshot", "/tmp/x.png"},                      // no last frame to take
        {"--headless", "--frames", "3", "--screenshot", "/tmp/x.png"},
        {"--headless", "--bench-frames", "10"},
    };
    for (const auto& args : bad) {
        std::vector<const char*> argv = {"roomclear"};
        argv.insert(argv.end(), args.begin(), args.end());
        app::Options options;
        std::string line;
        SCOPED_TRACE(args[0] + std::string(" ") + args[1]);
        EXPECT_EQ(app::ParseOptions(static_cast<int>(argv.size()), argv.data(), options, line), 2);
        EXPECT_EQ(line.find('\n'), std::string::npos);
        EXPECT_EQ(line.rfind("roomclear: ", 0), 0u) << line;
    }
}

TEST(WindowedRun, AnUnwritableScreenshotFailsTheRun) {
    const testsupport::TempDir scratch("roomclear-window-test");
    const std::string dir = scratch.path();
    const GameRun r =
        RunGame(dir, "--scene " + kTestRoom + " --width 320 --height 180 --frames 2 --screenshot " + dir + "/no/such/folder/shot.png");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("screenshot"), std::string::npos) << r.output;
    // A device is no place for a picture: refused with one line, and left as it was.
    const GameRun full = RunGame(dir, "--scene 0 --width 320 --height 180 --frames 2 --screenshot /dev/full");
    EXPECT_EQ(full.status, 1) << full.output;
    EXPECT_EQ(full.output, "roomclear: cannot write the screenshot /dev/full: not a regular file\n");
}

}  // namespace
