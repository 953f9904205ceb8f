/*
 * Exercises asset loading by name against real files on disk. The fixture builds a temporary
 * directory, points the static root in Assets at it, and puts the root back before deleting the
 * files. A test opens a name through Assets::Open and reads members from the returned AssetReader.
 * Failures to open or parse do not interrupt the caller: they stay in the reader until Finish
 * reports them, so Finish comes after the reads.
 */
#include "platform/assets/Assets.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>

#include "platform/assets/AssetParser.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A throwaway assets root with a few files in it; the real root comes back afterwards.
class AssetsRoot : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so it needs this writable string, and
        // the string holds the real directory name afterwards.
        std::string pattern = (fs::temp_directory_path() / "roomclear-assets-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
        root = pattern;
        fs::create_directories(root / "prefabs");
        Write("prefabs/door.json", R"({"door": {"width": 0.9, "openAngle": 100}})");
        // The value after the colon is missing. The text is 9 characters long, which is why the
        // parse error is expected at column 10.
        Write("broken.json", R"({"door": )");
        Assets::SetRoot(root.string());
    }
    void TearDown() override {
        // The root is static state that would outlive this fixture, so it is reset before the
        // directory it names disappears.
        Assets::SetRoot("");
        std::error_code ec;
        // The error_code overload keeps a failed cleanup from throwing out of TearDown.
        fs::remove_all(root, ec);
    }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the file is complete on
        // return. Its parent directory must already exist.
        std::ofstream(root / name, std::ios::binary) << text;
    }

    fs::path root;
};

TEST_F(AssetsRoot, DefaultsToTheSourceTreeAndCanBeRestored) {
    EXPECT_EQ(Assets::Root(), root.string());
    Assets::SetRoot("");
    EXPECT_EQ(Assets::Root(), std::string(ROOMCLEAR_SOURCE_ASSETS));
    EXPECT_EQ(Assets::Root(), Assets::DefaultRoot());
}

TEST_F(AssetsRoot, OpensFilesByTheirNameUnderTheRoot) {
    const AssetReader file = Assets::Open("prefabs/door.json");
    const AssetReader door = file.Object("door");
    EXPECT_FLOAT_EQ(door.Float("width", {.min = 0.5}), 0.9f);
    EXPECT_EQ(door.Int("openAngle", {.min = 0, .max = 180}), 100);
    EXPECT_EQ(file.file(), "prefabs/door.json");
    EXPECT_TRUE(file.Finish().ok()) << file.error();
}

// The line names the file as the loader asked for it, not by its full path.
TEST_F(AssetsRoot, ErrorsNameTheFileAsAsked) {
    const AssetReader file = Assets::Open("prefabs/door.json");
    // Only the wrong type is reported, although openAngle is left unread as well.
    file.Object("door").String("width");
    EXPECT_EQ(file.Finish().message, "prefabs/door.json: door.width: expected a string, got a number");
}

TEST_F(AssetsRoot, FilesThatCannotBeReadFailAsAWhole) {
    struct Case {
        const char* name;
        std::string line;
    };
    const std::string rootText = root.string();
    const Case cases[] = {
        {"prefabs/nope.json",
         "prefabs/nope.json: (file): cannot open " + rootText + "/prefabs/nope.json: No such file or directory"},
        {"prefabs", "prefabs: (file): cannot open " + rootText + "/prefabs: not a regular file"},
        {"broken.json",
         "broken.json: (file): parse error at line 1, column 10: syntax error while parsing value - unexpected end "
         "of input; expected '[', '{', or a literal"},
    };
    for (const Case& c : cases) {
        const AssetReader file = Assets::Open(c.name);
        EXPECT_FALSE(file.present()) << c.name;
        // A reader that failed to load still answers with the fallback, so a loader can run on and
        // check once at Finish.
        EXPECT_FLOAT_EQ(file.FloatOr("anything", 2.0f), 2.0f) << c.name;
        EXPECT_EQ(file.Finish().message, c.line) << c.name;
    }
}

// Only a regular file is read, and only up to the size limit: a FIFO with no writer is refused
// without waiting for one, and an oversized file before any of it is read.
TEST_F(AssetsRoot, FifosAndOversizedFilesAreRefusedAtOnce) {
    ASSERT_EQ(mkfifo((root / "pipe.json").c_str(), 0600), 0) << std::strerror(errno);
    // The comma runs Write first, because resize_file needs an existing file. The new size is 16 *
    // 1024 * 1024 + 1 = 16777217 bytes, one over the limit.
    fs::resize_file((Write("huge.json", " "), root / "huge.json"), AssetParser::kMaxBytes + 1);
    const std::string rootText = root.string();
    EXPECT_EQ(Assets::Open("pipe.json").Finish().message,
              "pipe.json: (file): cannot open " + rootText + "/pipe.json: not a regular file");
    EXPECT_EQ(Assets::Open("huge.json").Finish().message,
              "huge.json: (file): cannot read " + rootText +
                  "/huge.json: larger than the 16 MB limit for an asset (16777217 bytes)");
}

TEST_F(AssetsRoot, NamesThatLeaveTheRootAreRefused) {
    // A file just outside the root, which none of these may reach.
    const std::string outside = root.filename().string() + "-outside.json";
    // This lands beside the root, where TearDown does not look, so the test removes it itself at
    // the end. Building on the unique root name avoids clashes between runs.
    Write("../" + outside, "{}");
    const char* const refused = "asset names must be relative to the assets root and stay inside it";
    const std::string absolute = (root / "prefabs/door.json").string();
    // "prefabs/../door.json" would end up inside the root again, yet it is refused too: a ".."
    // component is enough.
    const std::string names[] = {
        "../" + outside, "prefabs/../../" + outside, "prefabs/../door.json", "..",
        absolute, "/etc/passwd",
    };
    for (const std::string& name : names) {
        std::string full;
        std::string problem;
        EXPECT_FALSE(Assets::Resolve(name, full, problem)) << name;
        EXPECT_EQ(problem, refused) << name;
        EXPECT_EQ(Assets::Open(name).Finish().message, name + ": (file): " + refused);
    }
    EXPECT_EQ(Assets::Open("").Finish().message, ": (file): empty asset name");
    // The explicit length keeps the text after the NUL: 17 characters of path, the NUL and 4 of
    // ".png" make 22. The message shows the NUL escaped.
    EXPECT_EQ(Assets::Open(std::string("prefabs/door.json\0.png", 22)).Finish().message,
              "prefabs/door.json\\x00.png: (file): asset name contains a NUL character");
    std::error_code ec;
    fs::remove(root.parent_path() / outside, ec);
}

TEST_F(AssetsRoot, NamesThatStayInsideResolveUnderTheRoot) {
    // Two dots inside a longer name are not a parent step. No a..b.json exists here, so resolving
    // a name does not require the file.
    const char* const names[] = {"prefabs/door.json", "./prefabs/door.json", "a..b.json"};
    for (const char* name : names) {
        std::string full;
        std::string problem;
        EXPECT_TRUE(Assets::Resolve(name, full, problem)) << name << ": " << problem;
        EXPECT_EQ(full, (root / name).string());
    }
}

}  // namespace
}  // namespace platform
