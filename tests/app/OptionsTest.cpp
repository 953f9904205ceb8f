#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "app/Options.h"
#include "support/GameProcess.h"

namespace {
int Parse(std::vector<const char*> args, app::Options& options, std::string& message) {
    args.insert(args.begin(), "roomclear");
    return app::ParseOptions(static_cast<int>(args.size()), args.data(), options, message);
}

using testsupport::GameRun;

GameRun RunExecutable(const std::string& args) {
    const testsupport::TempDir data("roomclear-app-test");
    return testsupport::RunGame(args, data.path());
}

}  // namespace

TEST(Options, GoodCommandLine) {
    app::Options o;
    std::string message;
    EXPECT_EQ(Parse({"--headless", "--scene", "0", "--frames", "10", "--seed", "7", "--dt", "0.02"}, o, message), -1);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scene, 0);
    EXPECT_EQ(o.frames, 10);
    EXPECT_TRUE(o.seedGiven);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_DOUBLE_EQ(o.dt, 0.02);
}

TEST(Options, BadCommandLinesStopWithStatusTwoAndOneLine) {
    const std::vector<std::vector<const char*>> cases = {
        {"--no-such-option"}, {"--scene"},          {"--scene", "abc"},  {"--frames", "-3"},
        {"--dt", "0"},        {"--dt", "nan"},      {"--seed", "x"},     {"stray"},
        {"--assets", "/no/such/folder/anywhere"},
    };
    for (const auto& args : cases) {
        app::Options o;
        std::string message;
        SCOPED_TRACE(args[0]);
        EXPECT_EQ(Parse(args, o, message), 2);
        EXPECT_EQ(message.find('\n'), std::string::npos);
        EXPECT_EQ(message.rfind("roomclear: ", 0), 0u);
    }
}

TEST(Executable, HeadlessRunsAndErrorsExitAsDocumented) {
    EXPECT_EQ(RunExecutable("--headless --scene 0 --frames 10").status, 0);
    const GameRun unknown = RunExecutable("--no-such-option");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(testsupport::LineCount(unknown.output), 1) << unknown.output;
    const GameRun scene = RunExecutable("--headless --scene 99 --frames 1");
    EXPECT_EQ(scene.status, 2);
    EXPECT_EQ(testsupport::LineCount(scene.output), 1) << scene.output;
    EXPECT_NE(scene.output.find("99"), std::string::npos);
    EXPECT_EQ(RunExecutable("--help").status, 0);
}

TEST(Executable, UnwritableDataDirectoryStopsWithStatusOne) {
    // A folder under a regular file can never be created, even by root.
    const testsupport::TempDir scratch("roomclear-app-test");
    const std::string dir = scratch.path();
    const std::string file = dir + "/plain-file";
    FILE* f = fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fclose(f);
    const GameRun r = RunExecutable("--headless --frames 1 --data-dir " + file + "/data");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(testsupport::LineCount(r.output), 1) << r.output;
}
