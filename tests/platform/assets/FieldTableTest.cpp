/*
 * Checks that one table of typed field descriptions can both fill an object from JSON and print
 * its documentation as Markdown. Lamp and Sign each build such a table over their own members.
 * Reading goes from JSON text to an AssetReader, through the table into the target, and ends at
 * Finish, whose message carries the first problem with its path. Values that are names of sounds
 * or layers go through a FieldResolver, which FakeResolver supplies without real assets.
 */
#include "platform/assets/FieldTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/packages/ShakeParameters.h"

namespace platform {
namespace {

// A small component-like class with one field of every kind a table offers.
struct Lamp {
    // The order must match the names given to Enum in Fields: "off" is the third name and reads as
    // the third enumerator.
    enum class Mode { Steady, Blink, Off };

    // These initialisers are also the defaults that Describe is expected to print, so changing one
    // changes the expected table text below.
    float period = 0.5f;
    int bulbs = 2;
    bool lit = true;
    Vector3 offset{0.0f, 2.5f, 0.0f};
    Color tint = Color::white();
    AnimationCurve flicker;
    Mode mode = Mode::Steady;
    ShakeParameters shake;
    AudioClipPtr hum;
    std::vector<AudioClipPtr> clicks;
    uint32_t mask = 0;
    // Counts runs of the custom reader. It is not a field of the table.
    int customCalls = 0;

    static const FieldTable& Fields() {
        // Built on the first call and shared by later ones. Order matters here: a field belongs to
        // the Group named last before it, and Describe prints the fields of a group in the order
        // they were added.
        static const FieldTable table = FieldTable::Of<Lamp>("Lamp")
            .Group("Light")
            .Float("period", &Lamp::period, {.min = 0.05, .max = 10.0, .unit = "s"})
            .Int("bulbs", &Lamp::bulbs, {.min = 1.0})
            .Bool("lit", &Lamp::lit)
            .Vector3("offset", &Lamp::offset, {.max = 5.0, .unit = "m"})
            .Color("tint", &Lamp::tint)
            .Curve("flicker", &Lamp::flicker)
            .Enum("mode", &Lamp::mode, {"steady", "blink", "off"})
            .Group("Sound")
            .Object("shake", &Lamp::shake, &ShakeParameters::Fields)
            .Sound("hum", &Lamp::hum)
            .SoundList("clicks", &Lamp::clicks, true)
            .LayerMask("mask", &Lamp::mask)
            .Custom<Lamp>("wiring", "a note", "none",
                          [](const AssetReader& o, std::string_view key, Lamp& lamp, const FieldResolver*) {
                              // Allow marks the key as known without reading its value. Without
                              // it, Finish would report "wiring" as an unknown key.
                              o.Allow(key);
                              ++lamp.customCalls;
                          })
            .Group("Light")
            .Float("glow", &Lamp::period);  // back to a group seen before
        return table;
    }
};

// Sounds are clips named by a string here; a mask is the count of names in the list.
class FakeResolver : public FieldResolver {
public:
    // The text becomes the clip's name, which lets a test tell from the name alone that the right
    // value arrived.
    AudioClipPtr Sound(const AssetReader& clip) const override {
        return AudioClip::Placeholder(clip.AsString(), 0.1f);
    }
    AudioClipPtr OptionalSound(const AssetReader& parent, std::string_view key) const override {
        const AssetReader member = parent.OptionalMember(key);
        return member.present() ? Sound(member) : nullptr;
    }
    // The unnamed flag is the table's "at least one" setting. This fake ignores it, so the tests
    // can pass an empty clicks list.
    std::vector<AudioClipPtr> SoundList(const AssetReader& parent, std::string_view key, bool) const override {
        std::vector<AudioClipPtr> clips;
        // The key is read without first asking whether it is there, unlike in OptionalSound and
        // LayerMask. The JSON given to this resolver therefore includes clicks each time.
        const AssetReader list = parent.Array(key);
        for (int i = 0; i < list.size(); ++i) clips.push_back(Sound(list.At(i)));
        return clips;
    }
    uint32_t LayerMask(const AssetReader& parent, std::string_view key, uint32_t fallback) const override {
        // An absent mask returns the fallback, which is the value the target already holds: 0x10
        // stays 0x10 in the test of edited fields.
        if (!parent.Has(key)) {
            parent.Allow(key);
            return fallback;
        }
        return static_cast<uint32_t>(parent.Array(key).size());
    }
};

// Parses the text, fills the lamp from the "lamp" member and returns the final message. Finish has
// to come last, since keys that nothing has read or allowed by then count as unknown. The resolver
// may be null.
std::string ReadLamp(const std::string& json, Lamp& lamp, const FieldResolver* resolver) {
    const AssetReader file = AssetReader::FromString(json, "lamp.json");
    Lamp::Fields().Read(file.Object("lamp"), lamp, resolver);
    return file.Finish().message;
}

TEST(FieldTable, FillsEveryKindAndLeavesAbsentFieldsAsTheTargetHadThem) {
    const FakeResolver resolver;
    Lamp lamp;
    // The bulbs value 3.0 is accepted as an integer because it is whole; 1.5 is refused in the
    // next test. The tint has three channels and its alpha is expected to be 1.
    EXPECT_EQ(ReadLamp(R"({"lamp": {"period": 0.25, "bulbs": 3.0, "lit": false, "offset": [1, 2, 3],
                        "tint": [0.5, 0.25, 0], "flicker": {"keys": [[0, 1], [1, 0]]}, "mode": "off",
                        "shake": {"magnitude": 3}, "hum": "hum_a", "clicks": ["c1", "c2"],
                        "mask": ["a", "b", "c"], "wiring": "anything"}})",
                       lamp, &resolver),
              "");
    EXPECT_FLOAT_EQ(lamp.period, 0.25f);
    EXPECT_EQ(lamp.bulbs, 3);
    EXPECT_FALSE(lamp.lit);
    EXPECT_EQ(lamp.offset, Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_FLOAT_EQ(lamp.tint.g, 0.25f);
    EXPECT_FLOAT_EQ(lamp.tint.a, 1.0f);
    EXPECT_EQ(lamp.flicker.length(), 2);
    EXPECT_EQ(lamp.mode, Lamp::Mode::Off);
    EXPECT_FLOAT_EQ(lamp.shake.magnitude, 3.0f);
    ASSERT_NE(lamp.hum, nullptr);
    EXPECT_EQ(lamp.hum->name, "hum_a");
    EXPECT_EQ(lamp.clicks.size(), 2u);
    EXPECT_EQ(lamp.mask, 3u);
    EXPECT_EQ(lamp.customCalls, 1);

    // Absent keys keep what the target holds now, not the class's defaults; a present nested
    // object starts from its own class's defaults, as an editor struct does.
    Lamp edited;
    // These values differ from the class defaults on purpose. If Read reset absent fields, period
    // would come back as 0.5 instead of 7.
    edited.period = 7.0f;
    edited.mode = Lamp::Mode::Blink;
    edited.mask = 0x10;
    // Only duration is given for shake below, so this 0.9 must be lost and roughness must return
    // to the ShakeParameters default.
    edited.shake.roughness = 0.9f;
    EXPECT_EQ(ReadLamp(R"({"lamp": {"clicks": [], "shake": {"duration": 1}}})", edited, &resolver), "");
    EXPECT_FLOAT_EQ(edited.period, 7.0f);
    EXPECT_EQ(edited.mode, Lamp::Mode::Blink);
    EXPECT_EQ(edited.mask, 0x10u);
    EXPECT_FLOAT_EQ(edited.shake.duration, 1.0f);
    EXPECT_FLOAT_EQ(edited.shake.roughness, ShakeParameters{}.roughness);
}

TEST(FieldTable, RefusesEachBadValueWithItsPath) {
    struct Case {
        const char* what;
        const char* json;
        const char* error;
    };
    // Each case breaks one rule, so the message can be compared whole. Paths join nested members
    // with dots and give list positions from zero: offset[1] is the second component. The color
    // limits of 0 to 1 come with the field kind, as Lamp sets none. In the duplicate case both
    // values are within the limits, so only the repetition can fail.
    const Case cases[] = {
        {"below min", R"({"lamp": {"period": 0.01, "clicks": []}})",
         "lamp.json: lamp.period: must be at least 0.05, got 0.01"},
        {"above max", R"({"lamp": {"period": 11, "clicks": []}})", "lamp.json: lamp.period: must be at most 10, got 11"},
        {"a vector component above max", R"({"lamp": {"offset": [0, 6, 0], "clicks": []}})",
         "lamp.json: lamp.offset[1]: must be at most 5, got 6"},
        {"an int below min", R"({"lamp": {"bulbs": 0, "clicks": []}})", "lamp.json: lamp.bulbs: must be at least 1, got 0"},
        {"not a whole number", R"({"lamp": {"bulbs": 1.5, "clicks": []}})",
         "lamp.json: lamp.bulbs: expected an integer, got 1.5"},
        {"wrong type", R"({"lamp": {"lit": 1, "clicks": []}})", "lamp.json: lamp.lit: expected a bool, got a number"},
        {"a channel out of 0..1", R"({"lamp": {"tint": [2, 0, 0], "clicks": []}})",
         "lamp.json: lamp.tint[0]: must be at most 1, got 2"},
        {"a name not in the enum", R"({"lamp": {"mode": "dim", "clicks": []}})",
         R"(lamp.json: lamp.mode: must be one of "steady", "blink", "off", got "dim")"},
        {"nested", R"({"lamp": {"shake": {"roughness": 2}, "clicks": []}})",
         "lamp.json: lamp.shake.roughness: must be at most 1, got 2"},
        {"nested unknown key", R"({"lamp": {"shake": {"magnitud": 2}, "clicks": []}})",
         "lamp.json: lamp.shake.magnitud: unknown key"},
        {"unknown key", R"({"lamp": {"perod": 1, "clicks": []}})", "lamp.json: lamp.perod: unknown key"},
        {"duplicate key", R"({"lamp": {"period": 1, "period": 2, "clicks": []}})", "lamp.json: lamp.period: duplicate key"},
    };
    const FakeResolver resolver;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new lamp for each case keeps values read before an error from leaking into the next
        // one.
        Lamp lamp;
        EXPECT_EQ(ReadLamp(c.json, lamp, &resolver), c.error);
    }
}

TEST(FieldTable, WithoutAResolverNamedValuesStayUnreadAndAnotherClassIsRefused) {
    Lamp lamp;
    // With no resolver the table neither reads nor allows the key, so a sound in the data is
    // reported instead of being dropped silently.
    EXPECT_EQ(ReadLamp(R"({"lamp": {"hum": "hum_a"}})", lamp, nullptr), "lamp.json: lamp.hum: unknown key");
    EXPECT_EQ(lamp.hum, nullptr);

    const AssetReader file = AssetReader::FromString(R"({"magnitude": 2})", "shake.json");
    Lamp wrong;
    wrong.period = 3.0f;
    // The target's class is checked at run time. The JSON is valid for ShakeParameters, so the
    // Lamp is the only thing wrong, and it must be refused before anything is written to it:
    // period stays 3.
    ShakeParameters::Fields().Read(file, wrong);
    EXPECT_EQ(file.Finish().message, "shake.json: (root): the ShakeParameters field table cannot fill this object");
    EXPECT_FLOAT_EQ(wrong.period, 3.0f);
}

TEST(FieldTable, DescribesItsGroupsOnceWithDefaultsLimitsAndUnits) {
    const std::string text = Lamp::Fields().Describe();
    // The header is repeated under each group, since every group is a Markdown table of its own.
    const std::string header = "| Field | Type | Default | Limits | Unit |\n|---|---|---|---|---|\n";
    // The limits column has three forms: "0.05 .. 10" with both bounds, ">= 1" with only a minimum
    // and "<= 5" with only a maximum. Spacing and blank columns count, as the whole text is
    // compared.
    const std::string expected =
        "## Lamp\n\n### Light\n\n" + header +
        "| `period` | float | 0.5 | 0.05 .. 10 | s |\n"
        "| `bulbs` | int | 2 | >= 1 |  |\n"
        "| `lit` | bool | true |  |  |\n"
        "| `offset` | vector3 | [0, 2.5, 0] | <= 5 | m |\n"
        "| `tint` | color | [1, 1, 1, 1] | 0 .. 1 |  |\n"
        "| `flicker` | curve | none |  |  |\n"
        "| `mode` | one of steady, blink, off | steady |  |  |\n"
        "| `glow` | float | 0.5 |  |  |\n"
        "\n### Sound\n\n" + header +
        "| `shake` | ShakeParameters | ShakeParameters defaults |  |  |\n"
        "| `hum` | sound | none |  |  |\n"
        "| `clicks` | list of sounds, at least one | none |  |  |\n"
        "| `mask` | list of layer names | none |  |  |\n"
        "| `wiring` | a note | none |  |  |\n";
    EXPECT_EQ(text, expected);

    // A table without headings lists its fields straight under the class.
    EXPECT_EQ(ShakeParameters::Fields().Describe().rfind("## ShakeParameters\n\n" + header +
                                                          "| `magnitude` | float | 1 | 0 .. 10000 |  |\n", 0),
              0u);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// The two kinds that carry text and flags lists.
struct Sign {
    std::string caption = "Exit";
    // Two different values make it visible whether a list was kept, replaced or emptied.
    std::vector<bool> lamps{true, false};

    static const FieldTable& Fields() {
        static const FieldTable table =
            FieldTable::Of<Sign>("Sign").String("caption", &Sign::caption).BoolList("lamps", &Sign::lamps);
        return table;
    }
};

TEST(FieldTable, StringsAndBoolListsReadReplaceOrKeepAndPrintTheirDefaults) {
    struct Case {
        const char* json;
        const char* error;
        std::string caption;
        std::vector<bool> lamps;
    };
    // An empty list replaces the default, while an absent key keeps it: the second case ends with
    // no lamps, the third with both. The first case also checks that escaped quotes are decoded.
    const Case cases[] = {
        {R"({"caption": "Way \"out\"", "lamps": [false, false, true]})", "", "Way \"out\"", {false, false, true}},
        {R"({"lamps": []})", "", "Exit", {}},
        {R"({})", "", "Exit", {true, false}},
        {R"({"caption": 3})", "sign.json: caption: expected a string, got a number", "Exit", {true, false}},
        {R"({"lamps": [true, 1]})", "sign.json: lamps[1]: expected a bool, got a number", "Exit", {true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Sign sign;
        const AssetReader file = AssetReader::FromString(c.json, "sign.json");
        // The file's top level is the object itself here, so error paths start at "caption" and
        // not at an enclosing member as they do for Lamp.
        Sign::Fields().Read(file, sign);
        EXPECT_EQ(file.Finish().message, c.error);
        // The contents are compared only where no error is expected. For the failing cases the
        // message alone is checked.
        if (!*c.error) {
            EXPECT_EQ(sign.caption, c.caption);
            EXPECT_EQ(sign.lamps, c.lamps);
        }
    }
    // Strings are printed in quotes and lists in brackets. Searching for the row leaves the rest
    // of the text free to change.
    EXPECT_NE(Sign::Fields().Describe().find("| `caption` | string | \"Exit\" |"), std::string::npos);
    EXPECT_NE(Sign::Fields().Describe().find("| `lamps` | list of bools | [true, false] |"), std::string::npos);
}

}  // namespace
}  // namespace platform
