/*
 * Checks the table that ties layer names to indices, first as loaded from the shipped asset and
 * then through JSON strings. The table is static state shared by the tests, so the second test
 * resets it both before relying on known names and after replacing them.
 */
#include <gtest/gtest.h>

#include "platform/physics/LayerMask.h"

using namespace platform;

namespace {

TEST(LayerMask, NamesFromTheShippedAssetAndMasks) {
    ASSERT_TRUE(LayerMask::Load().ok());
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Player"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("Swat"), 10);
    EXPECT_EQ(LayerMask::NameToLayer("Nowhere"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::LayerToName(9), "Enemy");
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    // A name that is not in the table adds no bit, so the result is 256 + 1024 = 1280. Its index
    // of -1 must not reach the shift.
    EXPECT_EQ(LayerMask::GetMask({"Player", "Swat", "Nowhere"}), (1u << 8) | (1u << 10));
    EXPECT_EQ(LayerMask::GetMask({"Default"}), 1u);
}

// `expected` is a fragment that must occur somewhere in the error message, so the rest of the
// wording can change freely.
struct BadTable {
    const char* json;
    const char* expected;
};

TEST(LayerMask, ABadTableIsRefusedWithItsLineAndLeavesTheNamesAlone) {
    const BadTable cases[] = {
        {R"({"layers": [{"index": 0, "name": "Default"}, {"index": 2, "name": "Ignore Raycast"},
            {"index": 32, "name": "Far"}]})",
         "layers.json: layers[2].index"},
        {R"({"layers": [{"index": 0, "name": "Default"}, {"index": 2, "name": "Ignore Raycast"},
            {"index": 8, "name": "Default"}]})",
         "used by two layers"},
        {R"({"layers": [{"index": 0, "name": "Default"}, {"index": 0, "name": "Other"}]})", "named twice"},
        {R"({"layers": [{"index": 0, "name": "Ground"}, {"index": 2, "name": "Ignore Raycast"}]})",
         "layer 0 must be named"},
        {R"({"layers": [{"index": 0, "name": "Default"}, {"index": 2, "name": "Ignore Raycast"}], "extra": 1})",
         "extra"},
        {R"({"layers": [{"index": 0, "name": "Default", "nmae": "x"}, {"index": 2, "name": "Ignore Raycast"}]})",
         "nmae"},
        {R"({"layers": [)", "parse error"},
    };
    // Starts from names known to the code, whatever an earlier test loaded. Player at 8 then
    // serves as the marker that a refused table changed nothing.
    LayerMask::ResetToBuiltIn();
    for (const BadTable& c : cases) {
        const AssetError error = LayerMask::LoadFromString(c.json, "layers.json");
        ASSERT_TRUE(error.failed()) << c.json;
        EXPECT_NE(error.message.find(c.expected), std::string::npos) << error.message;
        EXPECT_EQ(LayerMask::NameToLayer("Player"), 8) << "the table is unchanged";
    }
    ASSERT_TRUE(LayerMask::LoadFromString(
                    R"({"layers": [{"index": 0, "name": "Default"}, {"index": 2, "name": "Ignore Raycast"},
                        {"index": 20, "name": "Vent"}]})",
                    "layers.json")
                    .ok());
    // A good table replaces the old one whole and is not merged into it: Vent appears and Player,
    // which the new table does not list, is gone.
    EXPECT_EQ(LayerMask::NameToLayer("Vent"), 20);
    EXPECT_EQ(LayerMask::NameToLayer("Player"), -1);
    // Puts the names back, since the replaced table would otherwise outlive this test.
    LayerMask::ResetToBuiltIn();
    EXPECT_EQ(LayerMask::NameToLayer("Player"), 8);
}

}  // namespace
