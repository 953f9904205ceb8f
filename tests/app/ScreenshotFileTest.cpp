/*
 * Writes small pictures to disk as PNG files and checks both what lands there and what stays
 * behind. A picture of pseudo-random bytes is written over an older file, decoded again with
 * stb_image and compared byte for byte. The failing writes go to a device, a folder, a missing
 * folder and a disk made to look full; there the error text, the old file and the number of folder
 * entries are checked.
 */
#include <gtest/gtest.h>
#include <stb_image.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "app/ScreenshotFile.h"
#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;

// Noise, so the PNG cannot shrink below the file-size limit of the full-disk case.
std::vector<uint8_t> Picture(int w, int h) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    uint32_t x = 12345;
    for (uint8_t& b : rgba) {
        // The arithmetic is unsigned, so it wraps without undefined behaviour, and the fixed start
        // value gives the same picture on each run. The top byte is taken because the low bits of
        // such a generator repeat after short cycles.
        x = x * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(x >> 24);
    }
    return rgba;
}

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

size_t Entries(const std::string& dir) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

// Writes to a disk that fills up after a few kilobytes: the file-size limit makes writes past it fail.
bool WriteOnAFullDisk(const std::string& path, const std::vector<uint8_t>& rgba, int w, int h, std::string& error) {
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    // Going past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write fail with EFBIG instead, so this must come before the limit drops and be undone after
    // the limit is back.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // Lowering the soft limit alone lets the process raise it again. 64 x 64 pixels of noise are
    // 16384 bytes, well past 4096.
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool written = app::ScreenshotFile::Write(path, rgba, w, h, error);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previous);
    return written;
}

}  // namespace

TEST(ScreenshotFile, WritesTheWholePictureUnderItsNameAndNothingElse) {
    const testsupport::TempDir dir("roomclear-shot-test");
    const std::string path = dir.path() + "/shot.png";
    std::ofstream(path) << "an older picture";
    const std::vector<uint8_t> rgba = Picture(7, 5);
    std::string error;
    ASSERT_TRUE(app::ScreenshotFile::Write(path, rgba, 7, 5, error)) << error;
    int w = 0, h = 0, n = 0;
    stbi_uc* read = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 5);
    EXPECT_TRUE(std::equal(rgba.begin(), rgba.end(), read));
    stbi_image_free(read);
    EXPECT_EQ(Entries(dir.path()), 1u) << "no part file is left beside it";
}

TEST(ScreenshotFile, AFailedWriteSaysWhyAndLeavesNoPartialFile) {
    const testsupport::TempDir dir("roomclear-shot-test");
    const std::string kept = dir.path() + "/kept.png";
    std::ofstream(kept) << "an older picture";
    const std::vector<uint8_t> rgba = Picture(64, 64);
    struct Case {
        std::string path;
        const char* because;
    };
    const Case cases[] = {
        {"/dev/full", "not a regular file"},
        {dir.path(), "not a regular file"},
        {dir.path() + "/no/such/folder/shot.png", "No such file or directory"},
    };
    for (const Case& c : cases) {
        std::string error;
        SCOPED_TRACE(c.path);
        EXPECT_FALSE(app::ScreenshotFile::Write(c.path, rgba, 64, 64, error));
        EXPECT_EQ(error.rfind("cannot write the screenshot " + c.path + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.because), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(WriteOnAFullDisk(kept, rgba, 64, 64, error));
    EXPECT_NE(error.find("File too large"), std::string::npos) << error;
    EXPECT_EQ(Contents(kept), "an older picture") << "the old file stays whole";
    EXPECT_EQ(Entries(dir.path()), 1u) << "no part file is left";
    // 64 x 65 pixels need 16640 bytes, but the buffer holds 16384.
    EXPECT_FALSE(app::ScreenshotFile::Write(kept, rgba, 64, 65, error)) << "the size must match the pixels";
}
