// The shout's subtitle in the real executable's window: "You: ..." in the player's colour on its
// band at the bottom of the screen while the shout sounds.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "content/SceneTable.h"
#include "support/GameProcess.h"

namespace {

TEST(SubtitleShot, TheShoutShowsItsLineAtTheBottomInThePlayersColour) {
    const testsupport::TempDir scratch("roomclear-subtitle-test");
    const std::string dir = scratch.path();
    const std::string script = dir + "/shout.json";
    // Subtitles draw over the mission's fade-in, so the shout can come at once; it sounds for
    // more than a second.
    std::ofstream(script) << R"({"events": [{"times": [0.5, 0.55], "key": "V"}]})";
    const std::string shot = dir + "/shout.png";
    const testsupport::GameRun run = testsupport::RunGame(
        " --scene " + std::to_string(content::SceneTable::kTestRoom) +
            " --seed 1 --frames 20 --dt 0.05 --width 1280 --height 720 --input-script " + script + " --screenshot " + shot,
        dir, "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ROOMCLEAR_SPEECH=off");
    ASSERT_EQ(run.status, 0) << run.output;
    int w = 0, h = 0, n = 0;
    unsigned char* rgb = stbi_load(shot.c_str(), &w, &h, &n, 3);
    ASSERT_NE(rgb, nullptr);
    // The player's caption colour (0.55, 0.8, 1.0), in the bottom row's band: 150 to 178 canvas
    // units above the bottom, 900 wide, centred.
    const auto lit = [&](int x, int y) {
        const unsigned char* p = rgb + (static_cast<size_t>(y) * w + x) * 3;
        return std::abs(p[0] - 140) <= 24 && std::abs(p[1] - 204) <= 24 && std::abs(p[2] - 255) <= 24;
    };
    int inRow = 0, elsewhere = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool row = y >= h - 178 && y < h - 150 && x >= w / 2 - 450 && x < w / 2 + 450;
            (row ? inRow : elsewhere) += lit(x, y) ? 1 : 0;
        }
    // The band is dark (here over the fade's black).
    const unsigned char* under = rgb + (static_cast<size_t>(h - 152) * w + (w / 2 - 440)) * 3;
    const int band = under[0] + under[1] + under[2];
    stbi_image_free(rgb);
    EXPECT_GT(inRow, 40) << "the line's letters";
    EXPECT_LT(elsewhere, inRow / 4) << "and nowhere else";
    EXPECT_LT(band, 3 * 120);
}

}  // namespace
