// The HUD in the real executable's window: its bars grow with the window's height, and the
// controls help opens beside them without covering a pixel of them.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "content/SceneTable.h"
#include "support/GameProcess.h"

namespace {

struct Picture {
    std::vector<unsigned char> rgb;
    int width = 0, height = 0;
    const unsigned char* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

Picture Load(const std::string& path) {
    Picture p;
    int n = 0;
    if (unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &n, 3)) {
        p.rgb.assign(data, data + static_cast<size_t>(p.width) * p.height * 3);
        stbi_image_free(data);
    }
    return p;
}

bool Near(const unsigned char* px, int r, int g, int b) {
    return std::abs(px[0] - r) <= 3 && std::abs(px[1] - g) <= 3 && std::abs(px[2] - b) <= 3;
}

// The bars' fill colours of the shipped HUD.
struct BarColour {
    const char* name;
    int r, g, b;
    float unitsHigh;  // in canvas units of the 720-high reference
};
constexpr BarColour kBars[] = {{"health", 204, 26, 26, 18.0f}, {"stamina", 230, 191, 51, 12.0f}};

// Rows of the picture holding the colour in a run of at least ten pixels (a bar, not a stray pixel).
int BarRows(const Picture& p, const BarColour& c) {
    int rows = 0;
    for (int y = 0; y < p.height; ++y) {
        int run = 0, best = 0;
        for (int x = 0; x < p.width; ++x) {
            run = Near(p.At(x, y), c.r, c.g, c.b) ? run + 1 : 0;
            best = std::max(best, run);
        }
        rows += best >= 10;
    }
    return rows;
}

TEST(HudLayout, BarsScaleWithTheWindowAndTheHelpNeverCoversThem) {
    const testsupport::TempDir scratch("roomclear-hud-test");
    const std::string dir = scratch.path();
    const std::string f1 = dir + "/f1.json";
    std::ofstream(f1) << R"({"events": [{"times": [0.0, 0.1], "key": "F1"}]})";
    // Five seconds of game: the fade-in (a two-second pause, then the fade) is over.
    const std::string common = " --scene " + std::to_string(content::SceneTable::kTestRoom) + " --seed 1 --frames 100 --dt 0.05";
    for (const auto& [w, h] : {std::pair{800, 600}, std::pair{1920, 1080}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        SCOPED_TRACE(size);
        const std::string window = " --width " + std::to_string(w) + " --height " + std::to_string(h);
        const std::string plain = dir + "/plain-" + size + ".png", help = dir + "/help-" + size + ".png";
        const auto run = [&](const std::string& args) {
            return testsupport::RunGame(args, dir, "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
        };
        const testsupport::GameRun a = run(common + window + " --screenshot " + plain);
        ASSERT_EQ(a.status, 0) << a.output;
        const testsupport::GameRun b = run(common + window + " --input-script " + f1 + " --screenshot " + help);
        ASSERT_EQ(b.status, 0) << b.output;
        const Picture off = Load(plain), on = Load(help);
        ASSERT_EQ(off.width, w);
        ASSERT_EQ(on.height, h);

        const float scale = static_cast<float>(h) / 720.0f;
        int barPixels = 0, covered = 0, changed = 0;
        for (const BarColour& c : kBars) {
            EXPECT_NEAR(BarRows(off, c), c.unitsHigh * scale, 2.0) << c.name << " bar height in pixels";
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    if (!Near(off.At(x, y), c.r, c.g, c.b)) continue;
                    ++barPixels;
                    covered += !Near(on.At(x, y), c.r, c.g, c.b);
                }
        }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) changed += !Near(on.At(x, y), off.At(x, y)[0], off.At(x, y)[1], off.At(x, y)[2]);
        EXPECT_GT(barPixels, 1000);
        EXPECT_EQ(covered, 0) << "help pixels over the bars";
        EXPECT_GT(changed, w * h / 20) << "the help is drawn";
    }
}

}  // namespace
