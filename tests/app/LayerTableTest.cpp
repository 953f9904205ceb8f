// A bad layer table stops the executable like any other bad asset, headless or in a window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/assets/Assets.h"
#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;

TEST(LayerTable, ABrokenMissingOrOutOfRangeTableStopsTheRunWithItsLine) {
    struct Case {
        const char* name;
        const char* text;  // null: no layers.json at all
        const char* line;  // what the run prints, after "layers.json: "
    };
    // Index 32 is out of range because layer masks have 32 bits, 0 to 31; its entry is the second
    // in the list, hence layers[1]. An empty line asks only for the file name in front.
    const Case cases[] = {
        {"broken", "{\"layers\": [", ""},
        {"missing", nullptr, ""},
        {"out of range", R"({"layers": [{"index": 0, "name": "Default"}, {"index": 32, "name": "Far"}]})",
         "layers[1].index: "},
    };
    const testsupport::TempDir scratch("roomclear-layers-test");
    const fs::path assets = fs::path(scratch.path()) / "assets";
    // One full copy of the default assets serves all cases, so layers.json is the only thing that
    // differs between them.
    fs::copy(platform::Assets::DefaultRoot(), assets, fs::copy_options::recursive);
    for (const Case& c : cases) {
        // Removed first, so that the case without text finds no table instead of the previous
        // case's.
        fs::remove(assets / "layers.json");
        if (c.text) std::ofstream(assets / "layers.json") << c.text;
        for (const char* mode : {"--headless --frames 5", "--frames 5"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + mode);
            const testsupport::TempDir data("roomclear-layers-test");
            const testsupport::GameRun r =
                testsupport::RunGame(std::string(mode) + " --scene 0 --assets " + assets.string(), data.path(),
                                     "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
            EXPECT_EQ(r.status, 1) << r.output;
            EXPECT_EQ(testsupport::LineCount(r.output), 1) << r.output;
            // rfind from position 0 can match only at the start, so nothing may be printed before
            // the file name.
            EXPECT_EQ(r.output.rfind(std::string("layers.json: ") + c.line, 0), 0u) << r.output;
        }
    }
}

}  // namespace
