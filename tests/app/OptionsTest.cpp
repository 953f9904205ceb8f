/*
 * Checks the command line at two levels: the parser called directly, and the built executable run
 * as a process of its own. The parser tests pin down the returned status, where -1 means carry on,
 * 0 help and 2 an error, together with the message and the parsed values. The executable tests
 * then confirm that these statuses become exit codes and that an error prints a single line, and
 * that an unusable data folder ends with 1 instead.
 */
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
// The program name goes in front because argv[0] is not read as an option. args is a copy, so the
// callers' case tables stay as written for their trace messages.
int Parse(std::vector<const char*> args, app::Options& options, std::string& message) {
    args.insert(args.begin(), "roomclear");
    return app::ParseOptions(static_cast<int>(args.size()), args.data(), options, message);
}

using testsupport::GameRun;

// Each run gets a data folder of its own, so nothing saved by one run reaches the next.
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
    // "nan" needs its own case: it reads as a floating-point number, yet each comparison with a
    // limit is false, so a check written as "below or above" would let it through.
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

TEST(Options, RangesAreStatedInWordsAndTheSeedTakesExactlyItsType) {
    struct Case {
        std::vector<const char*> args;
        const char* line;  // empty: accepted
    };
    // Most values sit on a limit or just past it: 1000000 passes, 63 is one below the smallest
    // width, 2147483648 is one above the largest 32-bit int and 18446744073709551616 is 2 to the
    // 64th. 4000000000 would turn negative if cut to a signed 32-bit int before the check. A
    // screenshot with --frames 0 is refused unless --bench-frames supplies frames to draw.
    const Case cases[] = {
        {{"--bench-frames", "0"}, "roomclear: --bench-frames: must be a whole number from 1 to 1000000, got \"0\" (try --help)"},
        {{"--bench-frames", "4000000000"},
         "roomclear: --bench-frames: must be a whole number from 1 to 1000000, got \"4000000000\" (try --help)"},
        {{"--bench-frames", "1000000"}, ""},
        {{"--frames", "-3"}, "roomclear: --frames: must be a whole number, 0 or more, got \"-3\" (try --help)"},
        {{"--frames", "99999999999999999999"},
         "roomclear: --frames: must be at most 9223372036854775807, got 99999999999999999999 (try --help)"},
        {{"--scene", "2147483648"}, "roomclear: --scene: must be at most 2147483647, got 2147483648 (try --help)"},
        {{"--width", "63"}, "roomclear: --width: must be a whole number from 64 to 16384, got \"63\" (try --help)"},
        {{"--height", "1.5"}, "roomclear: --height: must be a whole number from 64 to 16384, got \"1.5\" (try --help)"},
        {{"--dt", "inf"}, "roomclear: --dt: must be a number of seconds from 0.000001 to 0.1, got \"inf\" (try --help)"},
        {{"--dt", "0.1"}, ""},
        {{"--seed", "-1"},
         "roomclear: --seed: must be a whole number from 0 to 18446744073709551615, got \"-1\" (try --help)"},
        {{"--seed", "18446744073709551616"},
         "roomclear: --seed: must be a whole number from 0 to 18446744073709551615, got \"18446744073709551616\" (try --help)"},
        {{"--seed", ""}, "roomclear: --seed: must be a whole number from 0 to 18446744073709551615, got \"\" (try --help)"},
        {{"--seed", "18446744073709551615"}, ""},
        {{"--frames", "3", "--screenshot", ""}, "roomclear: --screenshot: needs a file name"},
        {{"--frames", "0", "--screenshot", "x.png"}, "roomclear: --screenshot: --frames 0 draws no frame to take"},
        {{"--frames", "0", "--bench-frames", "2", "--screenshot", "x.png"}, ""},
    };
    for (const Case& c : cases) {
        app::Options o;
        std::string message;
        // Reading args[1] relies on each case holding at least an option and its value.
        SCOPED_TRACE(std::string(c.args[0]) + " " + c.args[1]);
        const int status = Parse(c.args, o, message);
        if (*c.line == '\0') {
            EXPECT_EQ(status, -1) << message;
        } else {
            EXPECT_EQ(status, 2);
            EXPECT_EQ(message, c.line);
        }
    }
    // The loop compares only statuses and messages, so the largest seed is parsed once more to
    // show that all 64 bits arrive.
    app::Options o;
    std::string message;
    ASSERT_EQ(Parse({"--seed", "18446744073709551615"}, o, message), -1);
    EXPECT_EQ(o.seed, UINT64_MAX);
    EXPECT_TRUE(o.seedGiven);
}

TEST(Options, HelpIsShownOnlyForAnOtherwiseGoodCommandLine) {
    struct Case {
        std::vector<const char*> args;
        int status;
    };
    // An error wins over help wherever it stands, before or after it, and so does a conflict
    // between options that are each valid alone, such as --frames 0 with --screenshot.
    const Case cases[] = {
        {{"--help"}, 0},
        {{"-h", "--frames", "5", "--seed", "3"}, 0},
        {{"--help", "--no-such-option"}, 2},
        {{"--seed", "-1", "--help"}, 2},
        {{"--help", "--frames", "0", "--screenshot", "x.png"}, 2},
    };
    for (const Case& c : cases) {
        app::Options o;
        std::string message;
        SCOPED_TRACE(c.args.size() > 1 ? c.args[1] : c.args[0]);
        EXPECT_EQ(Parse(c.args, o, message), c.status);
        if (c.status == 0) {
            EXPECT_NE(message.find("--bench-frames"), std::string::npos) << message;
        } else {
            // The error message carries no line end of its own, so one is added before counting.
            EXPECT_EQ(testsupport::LineCount(message + "\n"), 1) << message;
        }
    }
}

TEST(Executable, HeadlessRunsAndErrorsExitAsDocumented) {
    EXPECT_EQ(RunExecutable("--headless --scene 0 --frames 10").status, 0);
    const GameRun unknown = RunExecutable("--no-such-option");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(testsupport::LineCount(unknown.output), 1) << unknown.output;
    // 99 fits the option's type, unlike 2147483648 above, yet it must still end with status 2 and
    // be named in the output.
    const GameRun scene = RunExecutable("--headless --scene 99 --frames 1");
    EXPECT_EQ(scene.status, 2);
    EXPECT_EQ(testsupport::LineCount(scene.output), 1) << scene.output;
    EXPECT_NE(scene.output.find("99"), std::string::npos);
    EXPECT_EQ(RunExecutable("--help").status, 0);
    for (const char* bad : {"--bench-frames 4000000000", "--help --no-such-option", "--seed -1"}) {
        const GameRun r = RunExecutable(bad);
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_EQ(testsupport::LineCount(r.output), 1) << r.output;
    }
}

TEST(Executable, UnwritableDataDirectoryStopsWithStatusOne) {
    // A folder under a regular file can never be created, even by root.
    const testsupport::TempDir scratch("roomclear-app-test");
    const std::string dir = scratch.path();
    const std::string file = dir + "/plain-file";
    FILE* f = fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fclose(f);
    // RunExecutable also passes a temporary folder of its own, so the expected failure depends on
    // --data-dir being the one used.
    const GameRun r = RunExecutable("--headless --frames 1 --data-dir " + file + "/data");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(testsupport::LineCount(r.output), 1) << r.output;
}
