/*
 * Tests a JSON asset reader by running it through a small level loader and then through short
 * texts of its own. The loader walks rooms and their doors into a local Level, calls Finish once
 * after the last read, and moves the result to the caller only if no error came back. Readers made
 * from the same file share one error state, so a fault met deep in a door shows up at the root's
 * Finish with its full path. A table of faulty files pins the exact message for each fault. The
 * remaining tests cover parse limits, the order in which errors are reported, which keys count as
 * known, and the process exit on a failed asset.
 */
#include "platform/assets/AssetReader.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/AssetParser.h"

namespace platform {
namespace {

// A small level layout, read the way the content loaders read theirs: straight through,
// then one check at the end, and the output is only touched when the file was good.
struct Door {
    float width = 0.0f;
    // The order of the enumerators must match the list of names in ReadDoor, which casts an index
    // into that list straight to this type.
    enum class Hinge { Left, Right } hinge = Hinge::Left;
    bool locked = false;
};

struct Room {
    std::string name;
    Vector3 size;
    Vector2 spawn;
    // A loaded room never shows this 0 by omission: ReadRoom falls back to 1 when the key is
    // absent, so 0 has to be written in the file.
    int suspects = 0;
    std::vector<Door> doors;
};

struct Level {
    std::vector<Room> rooms;
    Color lighting = Color::white();
    AnimationCurve ambience;
    double timeLimit = 0.0;
    // The curve is filled from a fallback when the file has none, so this flag is what tells a
    // written curve from the default one.
    bool hasAmbience = false;
};

// Only the width is required. A file that gives 0.2 or 3.5 is refused, since the limits are 0.5 to
// 3 and the message names the limit that was broken.
Door ReadDoor(const AssetReader& r) {
    Door door;
    door.width = r.Float("width", {.min = 0.5, .max = 3.0});
    // EnumOr gives the position of the text in the list, so "right" yields 1, which is
    // Hinge::Right. The last argument is the position used when the key is absent. A new hinge
    // needs its name here at the same position as its enumerator.
    door.hinge = static_cast<Door::Hinge>(r.EnumOr("hinge", {"left", "right"}, 0));
    door.locked = r.BoolOr("locked", false);
    return door;
}

// Reads go straight through without checking for errors in between. After the first problem the
// readers hand back defaults, so the half-filled Room returned here is harmless as long as
// LoadLevel drops it.
Room ReadRoom(const AssetReader& r) {
    Room room;
    room.name = r.String("name");
    room.size = r.Vector3("size");
    // The limits hold for each component by itself, so [0.5, -1] is refused at spawn[1] and not at
    // spawn as a whole.
    room.spawn = r.Vector2Or("spawn", Vector2{0.5f, 0.5f}, {.min = 0.0, .max = 1.0});
    room.suspects = r.IntOr("suspects", 1, {.min = 0, .max = 8});
    // An absent array reads as one of size 0, so the loop below does not run and the room has no
    // doors. A room without the key is therefore the same as one with an empty list.
    const AssetReader doors = r.OptionalArray("doors");
    // AsObject is where an element of the wrong type is noticed, and At puts the index in the
    // path, as in rooms[0].doors[0].width.
    for (int i = 0; i < doors.size(); ++i) room.doors.push_back(ReadDoor(doors.At(i).AsObject()));
    return room;
}

// Leaves out untouched on failure: everything is gathered in a local Level first. The refusal test
// relies on this with its marker value.
AssetError LoadLevel(const AssetReader& file, Level& out) {
    Level level;
    // The key is required but the array may be empty, so {} fails while {"rooms": []} loads.
    const AssetReader rooms = file.Array("rooms");
    for (int i = 0; i < rooms.size(); ++i) level.rooms.push_back(ReadRoom(rooms.At(i).AsObject()));
    level.lighting = file.ColorOr("lighting", Color::white());
    level.hasAmbience = file.Has("ambience");
    // The fallback is a flat curve of two keys that does not loop, which the test of absent values
    // checks by its length.
    level.ambience = file.CurveOr("ambience", AnimationCurve::Constant(0.0f, 1.0f, 0.0f));
    // Only a lower limit is given, so any longer time is accepted. The fallback of 300 is what a
    // loaded level gets, not the 0 of the struct.
    level.timeLimit = file.DoubleOr("timeLimit", 300.0, {.min = 1.0});
    // This must come after the last read. A key that nobody has asked for by now counts as
    // unknown, so a read added below this line would make its own key an error.
    const AssetError error = file.Finish();
    if (error.ok()) out = std::move(level);
    return error;
}

// The path is only a label here, as the text is passed in directly. It is the prefix of each
// message in the table below.
AssetError LoadLevelText(const std::string& text, Level& out) {
    return LoadLevel(AssetReader::FromString(text, "levels/house.json"), out);
}

// The first room spells out nearly everything and the second leaves out what it can, so written
// values and fallbacks are checked in the same file.
TEST(AssetReader, GoodFileReadsCompletelyWithDefaults) {
    const std::string text = R"({
        "rooms": [
            {"name": "hall", "size": [4, 3, 6.5], "spawn": [0.25, 1],
             "doors": [{"width": 0.9, "hinge": "right", "locked": true}, {"width": 1.2}]},
            {"name": "kitchen", "size": [3, 3, 3], "suspects": 0}
        ],
        "lighting": [1, 0.5, 0.25],
        "ambience": {"keys": [[0, 0], [0.5, 1, 2, -2], [1, 0]], "loop": true}
    })";
    Level level;
    const AssetError error = LoadLevelText(text, level);
    ASSERT_TRUE(error.ok()) << error.message;

    ASSERT_EQ(level.rooms.size(), 2u);
    const Room& hall = level.rooms[0];
    EXPECT_EQ(hall.name, "hall");
    EXPECT_EQ(hall.size, Vector3(4.0f, 3.0f, 6.5f));
    EXPECT_EQ(hall.spawn, Vector2(0.25f, 1.0f));
    EXPECT_EQ(hall.suspects, 1);  // default
    ASSERT_EQ(hall.doors.size(), 2u);
    EXPECT_FLOAT_EQ(hall.doors[0].width, 0.9f);
    EXPECT_EQ(hall.doors[0].hinge, Door::Hinge::Right);
    EXPECT_TRUE(hall.doors[0].locked);
    EXPECT_FLOAT_EQ(hall.doors[1].width, 1.2f);
    EXPECT_EQ(hall.doors[1].hinge, Door::Hinge::Left);  // default
    EXPECT_FALSE(hall.doors[1].locked);                 // default

    const Room& kitchen = level.rooms[1];
    EXPECT_EQ(kitchen.suspects, 0);  // written, so not the default
    EXPECT_EQ(kitchen.spawn, Vector2(0.5f, 0.5f));
    EXPECT_TRUE(kitchen.doors.empty());

    EXPECT_EQ(level.lighting, Color(1.0f, 0.5f, 0.25f, 1.0f));  // alpha defaults to 1
    EXPECT_DOUBLE_EQ(level.timeLimit, 300.0);
    ASSERT_EQ(level.ambience.length(), 3);
    EXPECT_TRUE(level.ambience.looping());
    EXPECT_FLOAT_EQ(level.ambience.keys[1].time, 0.5f);
    EXPECT_FLOAT_EQ(level.ambience.keys[1].value, 1.0f);
    EXPECT_FLOAT_EQ(level.ambience.keys[1].inTangent, 2.0f);
    EXPECT_FLOAT_EQ(level.ambience.keys[1].outTangent, -2.0f);
    EXPECT_FLOAT_EQ(level.ambience.keys[0].outTangent, 0.0f);  // two-number keys are flat
    // The keys run from 0 to 1, so with looping on, 1.5 wraps to 0.5. Without looping it would lie
    // past the last key.
    EXPECT_FLOAT_EQ(level.ambience.Evaluate(1.5f), level.ambience.Evaluate(0.5f));  // it loops
}

// The one required key is present, so what is checked below comes from the fallbacks in LoadLevel
// and not from the initial values in Level; timeLimit shows it, being 300 and not 0.
TEST(AssetReader, AbsentOptionalValuesTakeTheirFallbacks) {
    Level level;
    ASSERT_TRUE(LoadLevelText(R"({"rooms": []})", level).ok());
    EXPECT_TRUE(level.rooms.empty());
    EXPECT_EQ(level.lighting, Color::white());
    EXPECT_FALSE(level.hasAmbience);
    EXPECT_EQ(level.ambience.length(), 2);
    EXPECT_FALSE(level.ambience.looping());
    EXPECT_DOUBLE_EQ(level.timeLimit, 300.0);
}

// The first field also becomes the name of the generated test, so it must stay distinct between
// rows. The last is the whole expected message, compared for equality.
struct BadCase {
    const char* what;
    const char* text;
    const char* line;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadCase. Without it a failing row would be shown as the raw bytes of three pointers.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.what; }

class AssetReaderBadFile : public ::testing::TestWithParam<BadCase> {};

TEST_P(AssetReaderBadFile, IsRefusedWithItsOneLine) {
    Level level;
    level.timeLimit = -7.0;  // a marker: a refused file must leave the output alone
    const AssetError error = LoadLevelText(GetParam().text, level);
    // Comparing the whole message also proves that just one problem is reported, even where the
    // text holds several.
    EXPECT_EQ(error.message, GetParam().line);
    EXPECT_TRUE(error.failed());
    EXPECT_DOUBLE_EQ(level.timeLimit, -7.0);
    // Some rows hold good rooms ahead of the fault, such as the three before the narrow door in
    // rooms[3]. Those must not leak into the output either.
    EXPECT_TRUE(level.rooms.empty());
}

// One room and one door that are fine, to put the fault next to.
#define ROOM R"({"name": "hall", "size": [1, 2, 3]})"

// ROOM works inside the rows because adjacent string literals are joined, so it has to stay a
// macro. The integer rows use 4294967296, which is 2 to the 32nd: cut to 32 bits it would be 0 and
// pass the limits of 0 to 8. In the deep duplicate row doors[0] is an array, a type error by
// itself, yet the repeated width is what gets reported, so duplicates are found before the loader
// reads anything. The newline in the unknown key is decoded by the parser and escaped again for
// the message.
const BadCase kBadCases[] = {
    {"missing key", "{}", "levels/house.json: rooms: missing required key"},
    {"missing nested key", R"({"rooms": [)" ROOM R"(, {"size": [1, 1, 1]}]})",
     "levels/house.json: rooms[1].name: missing required key"},
    {"wrong type", R"({"rooms": {}})", "levels/house.json: rooms: expected an array, got an object"},
    {"element not an object", R"({"rooms": [3]})", "levels/house.json: rooms[0]: expected an object, got a number"},
    {"string for number", R"({"rooms": [{"name": "a", "size": [1, 2, 3], "doors": [{"width": "wide"}]}]})",
     "levels/house.json: rooms[0].doors[0].width: expected a number, got a string"},
    {"number for string", R"({"rooms": [{"name": 4, "size": [1, 2, 3]}]})",
     "levels/house.json: rooms[0].name: expected a string, got a number"},
    {"null is not absent", R"({"rooms": [{"name": "a", "size": [1, 2, 3], "suspects": null}]})",
     "levels/house.json: rooms[0].suspects: expected an integer, got null"},
    {"bool for number", R"({"rooms": [], "timeLimit": true})",
     "levels/house.json: timeLimit: expected a number, got a bool"},
    {"number for bool",
     R"({"rooms": [{"name": "a", "size": [1, 2, 3], "doors": [{"width": 1, "locked": 1}]}]})",
     "levels/house.json: rooms[0].doors[0].locked: expected a bool, got a number"},
    {"below minimum, deep in arrays",
     R"({"rooms": [)" ROOM "," ROOM "," ROOM R"(, {"name": "d", "size": [1, 1, 1],
        "doors": [{"width": 0.2}]}]})",
     "levels/house.json: rooms[3].doors[0].width: must be at least 0.5, got 0.2"},
    {"above maximum", R"({"rooms": [{"name": "a", "size": [1, 2, 3], "doors": [{"width": 3.5}]}]})",
     "levels/house.json: rooms[0].doors[0].width: must be at most 3, got 3.5"},
    {"integer out of range", R"({"rooms": [{"name": "a", "size": [1, 2, 3], "suspects": 9}]})",
     "levels/house.json: rooms[0].suspects: must be at most 8, got 9"},
    {"fraction for integer", R"({"rooms": [{"name": "a", "size": [1, 2, 3], "suspects": 2.5}]})",
     "levels/house.json: rooms[0].suspects: expected an integer, got 2.5"},
    {"integer too large for int", R"({"rooms": [{"name": "a", "size": [1, 2, 3], "suspects": 4294967296}]})",
     "levels/house.json: rooms[0].suspects: out of range for an integer, got 4294967296"},
    {"negative integer too large", R"({"rooms": [{"name": "a", "size": [1, 2, 3], "suspects": -4294967296}]})",
     "levels/house.json: rooms[0].suspects: out of range for an integer, got -4294967296"},
    {"number too large for float", R"({"rooms": [{"name": "a", "size": [1e39, 2, 3]}]})",
     "levels/house.json: rooms[0].size[0]: out of range for a float, got 1e+39"},
    {"bad enum", R"({"rooms": [{"name": "a", "size": [1, 2, 3], "doors": [{"width": 1, "hinge": "up"}]}]})",
     "levels/house.json: rooms[0].doors[0].hinge: must be one of \"left\", \"right\", got \"up\""},
    {"enum not a string", R"({"rooms": [{"name": "a", "size": [1, 2, 3], "doors": [{"width": 1, "hinge": 0}]}]})",
     "levels/house.json: rooms[0].doors[0].hinge: expected a string, got a number"},
    {"unknown key at the top", R"({"rooms": [], "timeLimt": 60})", "levels/house.json: timeLimt: unknown key"},
    {"unknown key in an element", R"({"rooms": [{"name": "a", "size": [1, 2, 3], "dors": []}]})",
     "levels/house.json: rooms[0].dors: unknown key"},
    {"unknown key deep", R"({"rooms": [{"name": "a", "size": [1, 2, 3], "doors": [{"width": 1, "lock": true}]}]})",
     "levels/house.json: rooms[0].doors[0].lock: unknown key"},
    {"unknown key with a newline is one line", "{\"rooms\": [], \"x\\ny\": 1}", "levels/house.json: x\\ny: unknown key"},
    {"vector too short", R"({"rooms": [{"name": "a", "size": [1, 2]}]})",
     "levels/house.json: rooms[0].size: expected an array of 3 numbers, got an array of 2"},
    {"vector not an array", R"({"rooms": [{"name": "a", "size": {"x": 1}}]})",
     "levels/house.json: rooms[0].size: expected an array of 3 numbers, got an object"},
    {"vector component", R"({"rooms": [{"name": "a", "size": [1, 2, "3"]}]})",
     "levels/house.json: rooms[0].size[2]: expected a number, got a string"},
    {"vector2 component limits", R"({"rooms": [{"name": "a", "size": [1, 2, 3], "spawn": [0.5, -1]}]})",
     "levels/house.json: rooms[0].spawn[1]: must be at least 0, got -1"},
    {"colour channel above 1", R"({"rooms": [], "lighting": [1, 1.5, 0]})",
     "levels/house.json: lighting[1]: must be at most 1, got 1.5"},
    {"colour with five channels", R"({"rooms": [], "lighting": [1, 1, 1, 1, 1]})",
     "levels/house.json: lighting: expected an array of 3 or 4 numbers, got an array of 5"},
    {"curve keys out of order", R"({"rooms": [], "ambience": {"keys": [[0, 0], [0.5, 1], [0.25, 0]]}})",
     "levels/house.json: ambience.keys[2][0]: must be after the previous key's time 0.5, got 0.25"},
    {"curve keys at the same time", R"({"rooms": [], "ambience": {"keys": [[0, 0], [0, 1]]}})",
     "levels/house.json: ambience.keys[1][0]: must be after the previous key's time 0, got 0"},
    {"curve without keys", R"({"rooms": [], "ambience": {"keys": []}})",
     "levels/house.json: ambience.keys: must have at least one key"},
    {"curve key of three numbers", R"({"rooms": [], "ambience": {"keys": [[0, 0, 1]]}})",
     "levels/house.json: ambience.keys[0]: expected an array of 2 or 4 numbers, got an array of 3"},
    {"curve missing keys", R"({"rooms": [], "ambience": {"loop": true}})",
     "levels/house.json: ambience.keys: missing required key"},
    {"curve unknown key", R"({"rooms": [], "ambience": {"keys": [[0, 0]], "wrap": "loop"}})",
     "levels/house.json: ambience.wrap: unknown key"},
    {"curve not an object", R"({"rooms": [], "ambience": [[0, 0]]})",
     "levels/house.json: ambience: expected an object, got an array"},
    {"duplicate key", R"({"rooms": [], "timeLimit": 60, "timeLimit": 90})",
     "levels/house.json: timeLimit: duplicate key"},
    {"duplicate key deep",
     R"({"rooms": [)" ROOM R"(, {"name": "a", "size": [1, 2, 3], "doors": [[1], {"width": 1}, {"width": 1, "width": 2}]}]})",
     "levels/house.json: rooms[1].doors[2].width: duplicate key"},
    {"root not an object", "[]", "levels/house.json: (root): expected an object, got an array"},
    {"malformed JSON", R"({"rooms": tru})",
     "levels/house.json: (file): parse error at line 1, column 14: syntax error while parsing value - invalid "
     "literal; last read: '\"rooms\": tru}'"},
    {"truncated JSON", "{\"rooms\": [\n  {\"name\": \"a\"\n",
     "levels/house.json: (file): parse error at line 3, column 1: syntax error while parsing object - unexpected "
     "end of input; expected '}'"},
    {"empty file", "",
     "levels/house.json: (file): parse error at line 1, column 1: syntax error while parsing value - unexpected "
     "end of input; expected '[', '{', or a literal"},
    {"number beyond double", R"({"rooms": [], "timeLimit": 1e400})",
     "levels/house.json: (file): number overflow parsing '1e400'"},
};

#undef ROOM

// Makes one test per row, so a failing row is reported by itself and the others still run.
INSTANTIATE_TEST_SUITE_P(Table, AssetReaderBadFile, ::testing::ValuesIn(kBadCases),
                         [](const ::testing::TestParamInfo<BadCase>& info) {
                             std::string name;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "missing key" becomes missing_key. Two descriptions that
                             // differ only in punctuation would end up with the same name, which
                             // it refuses. The cast matters because isalnum is undefined for
                             // negative char values.
                             for (const char* c = info.param.what; *c; ++c)
                                 name += (std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_');
                             return name;
                         });

// The count must not be negative: the cast for the reserve would turn it into a huge size.
std::string Repeat(std::string_view piece, int times) {
    std::string text;
    text.reserve(piece.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// What a hostile file can make the parse cost: it stops at the first level too deep (where a
// deep file once took memory in the square of its depth, and overflowed the stack when
// copied), refuses an oversized text before parsing it, and finds a repeated key among many
// without searching every key for every key.
TEST(AssetReader, LimitsRefuseWhatNoAssetNeeds) {
    constexpr int kDeep = 200000;
    const std::string deepest = std::to_string(AssetParser::kMaxDepth);
    // Left open on purpose, ending in a comma after k99999, so that each case can append its own
    // last key and the closing brace.
    std::string manyKeys = "{";
    for (int i = 0; i < 100000; ++i) manyKeys += "\"k" + std::to_string(i) + "\": 0, ";
    struct Case {
        const char* what;
        std::string text;
        std::string line;  // empty: the file reads
    };
    // An error past the limit names the first container that is too deep, and its path has one
    // step for each level around it, kMaxDepth in all. In the mixed case rooms, [0] and doors make
    // three steps, hence kMaxDepth - 3 indices after them; the index is 1 because a plain number
    // comes first in each array. Two of the deep texts are never closed, yet depth is reported and
    // not the end of input, so parsing did not run on to the end. The size 16777217 is 16 x 1024 x
    // 1024 plus one.
    const Case cases[] = {
        {"arrays at the limit", Repeat("[", AssetParser::kMaxDepth) + Repeat("]", AssetParser::kMaxDepth), ""},
        {"arrays past the limit", Repeat("[", kDeep) + Repeat("]", kDeep),
         "x.json: " + Repeat("[0]", AssetParser::kMaxDepth) + ": nested deeper than " + deepest + " levels"},
        {"objects past the limit", Repeat(R"({"a": )", kDeep),
         "x.json: " + Repeat("a.", AssetParser::kMaxDepth - 1) + "a: nested deeper than " + deepest + " levels"},
        {"mixed, unclosed", R"({"rooms": [{"doors": )" + Repeat("[1, ", kDeep),
         "x.json: rooms[0].doors" + Repeat("[1]", AssetParser::kMaxDepth - 3) + ": nested deeper than " + deepest +
             " levels"},
        {"over the size limit", std::string(AssetParser::kMaxBytes + 1, ' '),
         "x.json: (file): larger than the 16 MB limit for an asset (16777217 bytes)"},
        {"many keys", manyKeys + "\"last\": 1}", ""},
        {"many keys, the last repeated", manyKeys + "\"k99999\": 1}", "x.json: k99999: duplicate key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AssetReader file = AssetReader::FromString(c.text, "x.json");
        // Nothing is read by key here, so without this the file of many good keys would end in an
        // unknown key error.
        file.AllowAnyKeys();
        EXPECT_EQ(file.Finish().message, c.line);
        // The empty line doubles as the sign of success: a refused text must leave a reader with
        // nothing in it.
        EXPECT_EQ(file.present(), c.line.empty());
    }
}

// Mixes further faults with good values after the first fault, and expects neither to change the
// stored error or to be read.
TEST(AssetReader, FirstErrorWinsAndLaterReadsReturnDefaults) {
    const AssetReader r = AssetReader::FromString(R"({"a": "x", "b": 2, "c": "y", "d": 5})", "f.json");
    EXPECT_FLOAT_EQ(r.Float("a"), 0.0f);
    EXPECT_FALSE(r.ok());
    // b is a good number, but after the first problem nothing more is looked at.
    EXPECT_FLOAT_EQ(r.FloatOr("b", 7.0f), 7.0f);
    EXPECT_EQ(r.Int("c"), 0);               // would be a second type error
    // The key is not in the file at all, and the fallback comes back just as it does for b, which
    // is.
    EXPECT_EQ(r.StringOr("zzz", "dflt"), "dflt");
    r.Fail("d", "a loader's own complaint");
    EXPECT_EQ(r.error(), "f.json: a: expected a number, got a string");
    EXPECT_EQ(r.Finish().message, "f.json: a: expected a number, got a string");  // d, c unread: not reported
}

// The unread key stands first in the file, so plain file order would have put it ahead of the type
// error.
TEST(AssetReader, ReadErrorsComeBeforeUnknownKeys) {
    // Unknown keys are only known once every read is done, so they are reported last.
    const AssetReader r = AssetReader::FromString(R"({"typo": 1, "speed": "fast"})", "f.json");
    r.Float("speed");
    EXPECT_EQ(r.Finish().message, "f.json: speed: expected a number, got a string");
}

// Three keys stay unread: z, inner.q and a. Only the first in the file is named; an order sorted
// by name would have given a.
TEST(AssetReader, UnknownKeysAreReportedInFileOrder) {
    const AssetReader r = AssetReader::FromString(R"({"z": 1, "inner": {"q": 1}, "a": 2})", "f.json");
    r.Object("inner");
    EXPECT_EQ(r.Finish().message, "f.json: z: unknown key");
}

// Each Object call makes a new reader of the same object. Were the known keys kept per reader,
// each of the three would find the other two keys unknown. Allow marks a key as known without
// reading its value.
TEST(AssetReader, KeysKnownToAnyReaderOfAnObjectAreKnown) {
    // A loader may read one object in two passes (shared values, then per-type values).
    const AssetReader r = AssetReader::FromString(R"({"gun": {"name": "m4", "damage": 30, "skin": "x"}})", "w.json");
    r.Object("gun").String("name");
    r.Object("gun").Int("damage");
    r.Object("gun").Allow("skin");
    EXPECT_TRUE(r.Finish().ok()) << r.error();
}

TEST(AssetReader, AllowAnyKeysSkipsTheObjectAndWhatIsInside) {
    const AssetReader r = AssetReader::FromString(R"({"meta": {"author": "x", "more": {"y": 1}}, "v": 1})", "f.json");
    r.Object("meta").AllowAnyKeys();
    // The root is not covered by the exemption given to meta, so v still has to be read for Finish
    // to pass.
    r.Int("v");
    EXPECT_TRUE(r.Finish().ok()) << r.error();
}

TEST(AssetReader, ObjectsNeverLookedAtAreOnlyUnknownKeysOfTheirParent) {
    // An optional object left out is fine; one that is written but never read is refused.
    const AssetReader absent = AssetReader::FromString(R"({"v": 1})", "f.json");
    EXPECT_FALSE(absent.OptionalObject("extra").present());
    // Float is a required read, but through an absent object it gives 0 and records no error. A
    // loader can thus read an optional block without testing for it first.
    EXPECT_EQ(absent.OptionalObject("extra").Float("x"), 0.0f);
    absent.Int("v");
    EXPECT_TRUE(absent.Finish().ok()) << absent.error();

    const AssetReader unread = AssetReader::FromString(R"({"v": 1, "extra": {"x": 1}})", "f.json");
    unread.Int("v");
    // The message names extra and not extra.x: the unread object is reported as a key of its
    // parent, without going into it.
    EXPECT_EQ(unread.Finish().message, "f.json: extra: unknown key");
}

TEST(AssetReader, MapsByNameKeepFileOrder) {
    const AssetReader r =
        AssetReader::FromString(R"({"scenes": {"lobby": 0, "loadout": 1, "house": 2, "bank": 3}})", "scenes.json");
    const AssetReader scenes = r.Object("scenes");
    // File order is what is being tested here: sorted by name the list would start with bank.
    const std::vector<std::string> names = scenes.Keys();
    ASSERT_EQ(names, (std::vector<std::string>{"lobby", "loadout", "house", "bank"}));
    // The values count up in file order, so each one equals its index. Reading them by name also
    // makes the keys known, as a loader of such a map would.
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(scenes.Int(names[i]), static_cast<int>(i));
    EXPECT_TRUE(r.Finish().ok()) << r.error();
}

TEST(AssetReader, ArraysOfPlainValuesAndTheirEdges) {
    const AssetReader r = AssetReader::FromString(R"({"ids": [3, 1.0, 2], "names": ["a"]})", "f.json");
    const AssetReader ids = r.Array("ids");
    ASSERT_EQ(ids.size(), 3);
    EXPECT_EQ(ids.At(0).AsInt(), 3);
    EXPECT_EQ(ids.At(1).AsInt(), 1);  // a whole number written as 1.0 is still an integer
    EXPECT_EQ(r.Array("names").At(0).AsString(), "a");
    // Checked before the out-of-range access below, because that access sets the error shared by
    // both readers.
    EXPECT_TRUE(r.ok());
    // Going past the end gives an absent element and records an error, instead of reading outside
    // the array. The valid indices are 0 to 2.
    EXPECT_FALSE(ids.At(3).present());
    EXPECT_EQ(r.Finish().message, "f.json: ids[3]: no such element, the array has 3");
}

// Fail takes a key relative to the reader it is called on, so "max" on the inner reader is
// reported as range.max. The root's Finish returns it because the error is shared.
TEST(AssetReader, LoaderComplaintsCarryTheirPath) {
    const AssetReader r = AssetReader::FromString(R"({"range": {"min": 5, "max": 2}})", "f.json");
    const AssetReader range = r.Object("range");
    // Both sides are read whatever the outcome, so both keys are known afterwards. Had one of the
    // reads failed, the complaint would be dropped, since the first error is kept.
    if (range.Float("max") < range.Float("min")) range.Fail("max", "must not be below min");
    EXPECT_EQ(r.Finish().message, "f.json: range.max: must not be below min");
}

// There is no file behind this reader, so even the required Float below is not a missing key. It
// gives 0, and a fallback is returned where one is passed.
TEST(AssetReader, ADefaultReaderReadsNothingAndNeverFails) {
    const AssetReader r;
    EXPECT_FALSE(r.present());
    EXPECT_EQ(r.Float("x"), 0.0f);
    EXPECT_EQ(r.IntOr("x", 4), 4);
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.Finish().ok());
}

TEST(AssetError, ExitIfFailedStopsWithTheLineAndStatusOne) {
    // If a good asset ended the process, the test would stop here and never reach the check below.
    AssetError{}.ExitIfFailed();  // a good asset goes on
    const AssetError bad{"levels/house.json: rooms: missing required key"};
    // The call ends the process, so GoogleTest runs it in a child process and matches what that
    // wrote to stderr. The anchors demand that the line and its newline are the whole output, and
    // the escaped dot matches only a dot.
    EXPECT_EXIT(bad.ExitIfFailed(), ::testing::ExitedWithCode(1),
                "^levels/house\\.json: rooms: missing required key\n$");
}

}  // namespace
}  // namespace platform
