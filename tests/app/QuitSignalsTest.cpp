// SIGTERM and SIGINT end a run as quitting does: at the end of a frame, the store closed, status 0.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/QuitSignals.h"
#include "app/RunLoop.h"
#include "platform/core/Engine.h"
#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;

// Starts the executable with its store in dataDir, its output in a file there; returns its pid.
// Everything the child needs is made before the fork, so it only redirects and executes.
pid_t Start(const std::vector<std::string>& args, const std::string& dataDir) {
    // These come before the inherited variables because getenv commonly returns the first match,
    // so they win over a value already set.
    std::vector<std::string> environment = {"ROOMCLEAR_DATA_DIR=" + dataDir, "SDL_VIDEODRIVER=offscreen",
                                            "SDL_AUDIODRIVER=dummy"};
    for (char** e = environ; *e; ++e) environment.emplace_back(*e);
    std::vector<char*> envp;
    // Pointers are taken only once the vector has stopped growing: a reallocation would move the
    // strings and leave the pointers dangling.
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<char*> argv = {const_cast<char*>(ROOMCLEAR_EXECUTABLE)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The file lies beside the data folder, which must already exist for the ".." to resolve.
    // Close-on-exec drops the child's spare descriptor, while the copies made by dup2 stay open.
    const int out = open((dataDir + "/../output.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out, 1);
        dup2(out, 2);
        execve(ROOMCLEAR_EXECUTABLE, argv.data(), envp.data());
        // Reached only when execve fails. _exit skips the exit handlers and output buffers
        // inherited from the parent, and 127 cannot pass for a clean 0.
        _exit(127);
    }
    close(out);
    return pid;
}

// The store's write-ahead log exists from the store's first write until it is closed cleanly.
bool WaitForTheOpenStore(const std::string& dataDir, pid_t pid) {
    // 6000 tries 10 ms apart wait for about a minute; a child that ends earlier is noticed and
    // reaped at once.
    for (int i = 0; i < 6000; ++i) {
        if (fs::exists(dataDir + "/prefs.sqlite3-wal")) return true;
        if (waitpid(pid, nullptr, WNOHANG) == pid) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace

TEST(QuitSignals, ARaisedFlagEndsTheLoopAtTheEndOfTheFrameAsAQuit) {
    struct Raiser final : app::RunLoop::Presenter {
        bool BeginFrame() override { return true; }
        void Present(bool) override {}
        void FrameDone(long long frame, double, double) override {
            // Frames count from 0, so raising the signal in frame 2 gives the three frames
            // expected below.
            if (frame == 2) std::raise(SIGINT);
        }
    } raiser;
    // Must exist before the signal is raised: by default SIGINT would kill the test process
    // itself.
    const app::QuitSignals signals;
    platform::Engine engine;
    app::RunLoop::Settings settings;
    settings.quitSignal = app::QuitSignals::Flag();
    app::RunLoop loop;
    loop.Run(engine, settings, &raiser);
    EXPECT_EQ(loop.framesRun(), 3);
    EXPECT_TRUE(engine.quitRequested());
    // The flag is shared by the whole process, so left raised it could end a later loop that
    // watches it.
    app::QuitSignals::Clear();
}

TEST(QuitSignals, TermAndInterruptEndTheExecutableWithStatusZeroAndAClosedStore) {
    struct Case {
        int signal;
        std::vector<std::string> args;
    };
    // A hundred million frames, or no limit in the last case, leave the signal as what ends the
    // run.
    const Case cases[] = {
        {SIGTERM, {"--headless", "--frames", "100000000"}},
        {SIGINT, {"--headless", "--frames", "100000000"}},
        {SIGTERM, {"--width", "320", "--height", "180", "--frames", "100000000"}},
        {SIGINT, {"--width", "320", "--height", "180"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.signal)) + " " + c.args[0]);
        const testsupport::TempDir scratch("roomclear-signal-test");
        const std::string data = scratch.path() + "/data";
        fs::create_directory(data);
        const pid_t pid = Start(c.args, data);
        ASSERT_GT(pid, 0);
        // The signal is sent only once the store is in use, or the check for a clean close would
        // show nothing.
        const bool running = WaitForTheOpenStore(data, pid);
        if (running) kill(pid, c.signal);
        int raw = 0;
        waitpid(pid, &raw, 0);
        ASSERT_TRUE(running) << "the run never opened its store";
        // A run killed by the signal fails WIFEXITED, so this passes only if the program ended by
        // itself.
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << "raw status " << raw;
        EXPECT_TRUE(fs::exists(data + "/prefs.sqlite3"));
        // SQLite deletes the log and its shared-memory file when the last connection closes
        // cleanly.
        EXPECT_FALSE(fs::exists(data + "/prefs.sqlite3-wal")) << "the store was not closed";
        EXPECT_FALSE(fs::exists(data + "/prefs.sqlite3-shm"));
    }
}
