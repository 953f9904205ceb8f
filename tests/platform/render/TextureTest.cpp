// Textures: power-of-two sizes and a mip chain that averages 2 x 2 blocks down to one pixel.
#include <gtest/gtest.h>

#include "platform/render/Texture.h"

using platform::Texture;

TEST(Texture, SizesRiseToPowersOfTwoAndTheChainEndsAtOnePixel) {
    const struct {
        int w, h, wantW, wantH;
        size_t levels;
    } cases[] = {{4, 4, 4, 4, 3}, {5, 3, 8, 4, 4}, {0, -2, 1, 1, 1}, {8, 1, 8, 1, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Texture t("t", c.w, c.h);
        t.BuildMipmaps();
        EXPECT_EQ(t.width, c.wantW);
        EXPECT_EQ(t.height, c.wantH);
        ASSERT_EQ(t.levels.size(), c.levels);
        EXPECT_EQ(t.levels.back().size(), 4u);
    }
}

TEST(Texture, MipLevelsAverageBlocksAndKeepARepeatingPatternRepeating) {
    // Columns 0, 0, 200, 200 across a 4 x 2 picture: level 1 is 0 | 200, level 2 their mean.
    Texture t("t", 4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            uint8_t* p = t.Pixel(x, y);
            p[0] = x < 2 ? 0 : 200;
            p[1] = static_cast<uint8_t>(y * 100);
            p[2] = 7;
            p[3] = 255;
        }
    t.BuildMipmaps();
    ASSERT_EQ(t.levels.size(), 3u);
    EXPECT_EQ(t.Pixel(1, 0, 0)[0], 0);
    EXPECT_EQ(t.Pixel(1, 1, 0)[0], 200);
    EXPECT_EQ(t.Pixel(1, 0, 0)[1], 50);
    EXPECT_EQ(t.Pixel(2, 0, 0)[0], 100);
    EXPECT_EQ(t.Pixel(2, 0, 0)[2], 7);
    // A 1-pixel-high level averages with itself, not with a pixel off the picture.
    EXPECT_EQ(t.Pixel(2, 0, 0)[3], 255);

    const uint64_t before = t.Checksum();
    t.Pixel(3, 1)[0] = 201;
    t.BuildMipmaps();
    EXPECT_NE(t.Checksum(), before);
}
