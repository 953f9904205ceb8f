#pragma once

#include <string>

namespace testsupport {

// A folder of its own for one test, removed with everything in it when the test is done.
class TempDir {
public:
    explicit TempDir(const char* label = "roomclear-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// What a run of the real executable printed (stdout and stderr together) and how it ended.
struct GameRun {
    int status = -1;  // the exit status, or -1 when it did not exit normally
    std::string output;
};

// Runs the game executable with the given arguments and environment assignments
// ("NAME='value' ..."), its saved data in dataDir.
GameRun RunGame(const std::string& args, const std::string& dataDir, const std::string& environment = "");

// How many lines a run printed.
int LineCount(const std::string& text);

}  // namespace testsupport
