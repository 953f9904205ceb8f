#include "support/GameProcess.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>

namespace testsupport {

TempDir::TempDir(const char* label) {
    std::string pattern = std::string("/tmp/") + label + "-XXXXXX";
    if (const char* dir = mkdtemp(pattern.data())) path_ = dir;
}

TempDir::~TempDir() {
    if (path_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

GameRun RunGame(const std::string& args, const std::string& dataDir, const std::string& environment) {
    const std::string command = environment + " ROOMCLEAR_DATA_DIR='" + dataDir + "' " +
                                std::string(ROOMCLEAR_EXECUTABLE) + " " + args + " 2>&1";
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) run.output += buffer.data();
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

int LineCount(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

}  // namespace testsupport
