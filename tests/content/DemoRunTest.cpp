// The executable plays the walk-and-look demo through the test room, and refuses bad scripts.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "content/SceneTable.h"
#include "platform/assets/Assets.h"
#include "support/GameProcess.h"

namespace {

const std::string kTestRoom = std::to_string(content::SceneTable::kTestRoom);

using testsupport::GameRun;

GameRun RunExecutable(const std::string& args) {
    const testsupport::TempDir data("roomclear-demo-test");
    return testsupport::RunGame(args, data.path());
}

std::string DemoScript() { return std::string(platform::Assets::DefaultRoot()) + "/scripts/walk-and-look.json"; }

TEST(DemoRun, WalkAndLookRunsThePlayerThroughTheRoom) {
    const GameRun r =
        RunExecutable("--headless --scene " + kTestRoom + " --frames 600 --seed 1 --input-script " + DemoScript() + " --verbose");
    ASSERT_EQ(r.status, 0) << r.output;
    const size_t at = r.output.find("player position: ");
    ASSERT_NE(at, std::string::npos) << r.output;
    std::istringstream line(r.output.substr(at + 17));
    float x = NAN, y = NAN, z = NAN;
    line >> x >> y >> z;
    ASSERT_TRUE(std::isfinite(x) && std::isfinite(y) && std::isfinite(z)) << r.output;
    // It starts at (0, 0, -4) facing +z, walks, turns, sprints and turns back: about 8 m on,
    // still on the floor and inside the walls.
    EXPECT_GT(z, 2.0f);
    EXPECT_LT(std::fabs(x), 8.0f);
    EXPECT_LT(z, 6.0f);
    EXPECT_NEAR(y, 0.15f, 0.05f);
}

// The kit demo visits every slot, reloads, throws three grenades, drops two lights, is hit by a
// suspect and stops the bleeding with the syringe, and ends with the player's health and the
// ammunition left, one line per slot.
TEST(DemoRun, TheKitDemoThrowsDropsLightsAndPrintsTheAmmunitionLeft) {
    const std::string script = std::string(platform::Assets::DefaultRoot()) + "/scripts/kit.json";
    const GameRun r = RunExecutable("--headless --scene " + kTestRoom + " --frames 2600 --seed 1 --input-script " + script +
                                    " --verbose");
    ASSERT_EQ(r.status, 0) << r.output;
    // The M4 fired 3, switched magazines, fired 2 and dropped that one; the EDER22 fired 2 and
    // switched; the shotgun fired once and loaded a shell back. One hit of 8 and the bleeding
    // stopped soon after: only the syringe stops it.
    for (const char* line : {"player health 91, not bleeding", "ammunition left", "  slot 1 M4: 27 [30] 30", "  slot 2 EDER22: 13 [15] 15",
                             "  slot 3 Breaching Shotgun: 4 loaded, 11 in reserve",
                             "  slot 4 Flash Grenade: 1 left", "  slot 5 Smoke Grenade: 2 left", "  slot 6 Syringe",
                             "chemical lights dropped: 2, grenades thrown: 3"})
        EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;
}

TEST(DemoRun, BadScriptsStopTheStart) {
    const testsupport::TempDir scratch("roomclear-demo-test");
    const std::string dir = scratch.path();
    const std::string bad = dir + "/bad.json";
    std::ofstream(bad) << R"({"events": [{"frame": 1, "key": "Wx", "down": true}]})";
    const GameRun wrong = RunExecutable("--headless --scene " + kTestRoom + " --frames 5 --input-script " + bad);
    EXPECT_EQ(wrong.status, 1);
    EXPECT_EQ(wrong.output, bad + ": events[0].key: unknown key \"Wx\"\n");

    const GameRun missing = RunExecutable("--headless --scene " + kTestRoom + " --frames 5 --input-script " + dir + "/none.json");
    EXPECT_EQ(missing.status, 2) << missing.output;
}

TEST(DemoRun, ABadAssetStopsTheExecutableWithItsLine) {
    namespace fs = std::filesystem;
    const testsupport::TempDir scratch("roomclear-demo-test");
    const fs::path assets = fs::path(scratch.path()) / "assets";
    fs::copy(platform::Assets::DefaultRoot(), assets, fs::copy_options::recursive);
    const fs::path weapon = assets / "weapons" / "m4.json";
    std::ifstream in(weapon);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const std::string from = R"("magazineSize": 30)";
    ASSERT_NE(text.find(from), std::string::npos);
    text.replace(text.find(from), from.size(), R"("magazineSize": -30)");
    std::ofstream(weapon, std::ios::trunc) << text;

    const GameRun r = RunExecutable("--headless --scene " + kTestRoom + " --frames 5 --assets " + assets.string());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, "weapons/m4.json: gun.magazineSize: must be at least 0, got -30\n");
    std::error_code ignored;
    fs::remove_all(assets.parent_path(), ignored);
}

// What a hostile file would cost the machine is refused with one line and exit status 1: an
// asset nested far too deep, a script that is a device or a FIFO.
TEST(DemoRun, HostileFilesStopTheStartWithOneLine) {
    namespace fs = std::filesystem;
    const testsupport::TempDir scratch("roomclear-demo-test");
    const fs::path assets = fs::path(scratch.path()) / "assets";
    fs::copy(platform::Assets::DefaultRoot(), assets, fs::copy_options::recursive);
    const fs::path level = assets / "levels" / "testroom.json";
    std::ifstream in(level);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const std::string from = R"("solids")";
    ASSERT_NE(text.find(from), std::string::npos);
    text.replace(text.find(from), 0, R"("deep": )" + std::string(100000, '[') + std::string(100000, ']') + ", ");
    std::ofstream(level, std::ios::trunc) << text;
    const std::string fifo = scratch.path() + "/pipe.json";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    const GameRun deep = RunExecutable("--headless --scene " + kTestRoom + " --frames 5 --assets " + assets.string());
    EXPECT_EQ(deep.status, 1);
    EXPECT_EQ(testsupport::LineCount(deep.output), 1) << deep.output;
    EXPECT_NE(deep.output.find("levels/testroom.json: deep[0][0]"), std::string::npos) << deep.output;
    EXPECT_NE(deep.output.find(": nested deeper than 64 levels"), std::string::npos) << deep.output;
    for (const std::string& script : {std::string("/dev/zero"), fifo}) {
        const GameRun r = RunExecutable("--headless --scene " + kTestRoom + " --frames 5 --input-script " + script);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.output, script + ": (file): not a regular file\n");
    }
}

}  // namespace
