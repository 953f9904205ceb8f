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
    // A windowed run ends with Mesa's worker threads winding down, and LeakSanitizer's exit scan
    // sometimes crashes on them under load ("Tracer caught signal 11"), failing a good run. Such
    // runs keep AddressSanitizer but skip the leak scan; headless runs and the test programs
    // themselves keep it.
    const bool windowed = environment.find("SDL_VIDEODRIVER") != std::string::npos &&
                          args.find("--headless") == std::string::npos;
    const std::string leakScan = windowed ? " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\"" : "";
    const std::string command = environment + leakScan + " ROOMCLEAR_DATA_DIR='" + dataDir + "' " +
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
