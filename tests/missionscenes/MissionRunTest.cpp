// The executable plays mission 2 by clicks through the UI's hit test: Tab opens the settings,
// Abort brings the results up, Lobby goes back with time running. A click on a hidden button
// stops the run with one line.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/assets/Assets.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "support/GameProcess.h"

namespace {

TEST(MissionRun, AScriptAbortsMissionTwoThroughTheResultsToTheLobby) {
    const testsupport::TempDir data("roomclear-mission-run");
    const std::string script = std::string(platform::Assets::DefaultRoot()) + "/scripts/mission-abort.json";
    const testsupport::GameRun run =
        testsupport::RunGame("--headless --scene 2 --frames 120 --seed 1 --input-script " + script + " --verbose", data.path());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("roomclear: loading SuburbHostage: bake "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("roomclear: ran 120 frames of scene 0"), std::string::npos) << run.output;
    platform::PrefsOpenResult store = platform::PrefsStore::OpenInDir(data.path());
    ASSERT_TRUE(store.Ok()) << store.error;
    platform::Prefs::SetStore(store.store.get());
    EXPECT_EQ(platform::Prefs::GetString("SuburbHostage", "-"), "F");
    EXPECT_EQ(platform::Prefs::GetInt("Dollars", -1), 0);
    platform::Prefs::SetStore(nullptr);
}

TEST(MissionRun, AClickOnAHiddenButtonStopsTheRunWithOneLine) {
    const testsupport::TempDir data("roomclear-mission-click");
    const std::string script = data.path() + "/click.json";
    std::ofstream(script) << R"({"events": [{"frame": 10, "click": "Retry"}]})";
    const testsupport::GameRun run = testsupport::RunGame("--headless --scene 2 --frames 60 --input-script " + script, data.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, script + ": events[0].click: the button \"Retry\" is hidden\n");
}

}  // namespace
