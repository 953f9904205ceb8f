// The procedural textures: the same bytes on every run, tileable at every mip level, and a
// material library that names only kinds there are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/MaterialLibrary.h"
#include "content/ProceduralTextures.h"
#include "platform/render/TextureSource.h"

namespace {

using content::ProceduralTextures;

// Mean difference of all channels between two rows (or two columns) of a level.
double LineStep(const platform::Texture& t, int level, bool rows, int a, int b) {
    const int w = t.LevelWidth(level), h = t.LevelHeight(level);
    const int n = rows ? w : h;
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c) {
            const uint8_t* p = rows ? t.Pixel(level, i, a) : t.Pixel(level, a, i);
            const uint8_t* q = rows ? t.Pixel(level, i, b) : t.Pixel(level, b, i);
            sum += std::abs(int(p[c]) - int(q[c]));
        }
    return sum / (n * 3);
}

TEST(ProceduralTextures, EachKindIsTheSameBytesOnEveryRun) {
    // Worked out once; a change of any byte (or a draw from a shared random generator) shows.
    const struct {
        const char* name;
        uint64_t checksum;
    } cases[] = {
        {"wood", 8785571601776884618ull},      {"tiles", 3240541021725322494ull},
        {"plaster", 2096813845058419681ull},   {"carpet", 179281787514287463ull},
        {"linoleum", 2166370917601046440ull},  {"concrete", 12980368413967880914ull},
        {"grass", 18207728782404844413ull},    {"fabric", 5207592519168234829ull},
        {"blob", 17302519372701991470ull},
    };
    ASSERT_EQ(std::size(cases), ProceduralTextures::Kinds().size());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::TexturePtr a = ProceduralTextures::Make(c.name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->width, ProceduralTextures::kSize);
        EXPECT_EQ(a->Checksum(), ProceduralTextures::Make(c.name)->Checksum());
        EXPECT_EQ(a->Checksum(), c.checksum);
    }
    EXPECT_NE(ProceduralTextures::Make("wood")->Checksum(), ProceduralTextures::Make("wood:attic")->Checksum());
    EXPECT_EQ(ProceduralTextures::Make("marble"), nullptr);
    // Shared while in use: one picture per name.
    EXPECT_EQ(ProceduralTextures::Get("tiles"), ProceduralTextures::Get("tiles"));
}

TEST(ProceduralTextures, TileWithoutASeamAtEveryMipLevel) {
    for (const std::string_view kind : ProceduralTextures::Kinds()) {
        const platform::TexturePtr t = ProceduralTextures::Make(kind);
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->levels.size(), 9u);   // 256 down to 1
        for (int level = 0; level + 2 < static_cast<int>(t->levels.size()); ++level)
            for (const bool rows : {true, false}) {
                SCOPED_TRACE(std::string(kind) + " level " + std::to_string(level) + (rows ? " rows" : " columns"));
                const int n = rows ? t->LevelHeight(level) : t->LevelWidth(level);
                // The step from the last line back to the first is no bigger than the steps
                // inside the picture: wrapped around, there is no edge to see.
                // (The step nine in ten of the inner steps stay within: a few grout lines or
                // plank joints must not hide a seam.)
                std::vector<double> inside;
                for (int i = 0; i + 1 < n; ++i) inside.push_back(LineStep(*t, level, rows, i, i + 1));
                std::sort(inside.begin(), inside.end());
                const double usual = inside[inside.size() * 9 / 10];
                EXPECT_LE(LineStep(*t, level, rows, n - 1, 0), usual * 1.25 + 1.0);
            }
    }
}

TEST(MaterialLibrary, NamesTexturesTintsAndTilingAndRefusesUnknownKinds) {
    platform::TextureSource::maker = nullptr;
    content::MaterialLibrary library;
    ASSERT_TRUE(content::MaterialLibrary::Load(content::MaterialLibrary::kAsset, library).ok());
    const platform::MaterialPtr plaster = library.Find("plaster");
    ASSERT_NE(plaster, nullptr);
    EXPECT_EQ(plaster->textureName, "plaster");
    EXPECT_EQ(plaster->texture, nullptr) << "loading makes no texture";
    EXPECT_GT(plaster->tiling, 0.0f);
    EXPECT_TRUE(library.Find("lamp")->unlit);
    EXPECT_EQ(library.Find("nothing"), nullptr);
    EXPECT_EQ(platform::TextureSource::maker, &ProceduralTextures::Get);

    const struct {
        const char* json;
        const char* error;
    } bad[] = {
        {R"({"materials": {"m": {"texture": "marble"}}})", "t.json: materials.m.texture: no texture kind is named \"marble\""},
        {R"({"materials": {"m": {"tiling": 0}}})", "t.json: materials.m.tiling: must be at least 0.05, got 0"},
        {R"({"materials": {"m": {"tint": [1, 1]}}})", "t.json: materials.m.tint: ..."},
        {R"({"materials": {"m": {"shiny": true}}})", "t.json: materials.m.shiny: unknown key"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.json);
        content::MaterialLibrary out;
        const std::string error = content::MaterialLibrary::Read(platform::AssetReader::FromString(c.json, "t.json"), out).message;
        const std::string want = c.error;
        if (want.ends_with("..."))
            EXPECT_EQ(error.rfind(want.substr(0, want.size() - 3), 0), 0u) << error;
        else
            EXPECT_EQ(error, want);
        EXPECT_TRUE(out.materials.empty());
    }
}

}  // namespace
