#include "platform/prefs/PrefsStore.h"

#include "platform/prefs/PrefsWriteGroup.h"

#include "PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

using platform::Log;
using platform::PrefsStore;
using prefs_test::LogCapture;
using prefs_test::ScratchDir;

namespace {

enum class Writes { Single, Group };

// The child: counts up from what the store holds, and reports each value on the pipe only
// after the call that wrote it has returned. It runs until it is killed.
[[noreturn]] void CountUp(const std::string& dir, Writes writes, int reportFd) {
    platform::PrefsOpenResult opened = PrefsStore::OpenInDir(dir);
    if (!opened.Ok()) _exit(3);
    PrefsStore& store = *opened.store;
    for (int i = store.GetInt("n", 0) + 1;; ++i) {
        bool written = false;
        if (writes == Writes::Single) {
            written = store.SetInt("n", i);
        } else {
            written = store.WriteGroup([&] {
                store.SetInt("a", i);
                store.SetString("s", std::to_string(i));
                store.SetInt("n", i);
            });
        }
        if (!written) _exit(4);
        if (write(reportFd, &i, sizeof(i)) != static_cast<ssize_t>(sizeof(i))) _exit(5);
    }
}

bool ReadValue(int fd, int& value) { return read(fd, &value, sizeof(value)) == static_cast<ssize_t>(sizeof(value)); }

// Kills a writer at a random moment 100 times per kind of write: while it opens (and on a
// fresh directory, creates) the store, in the middle of a commit, or between two. Every open
// afterwards has to succeed on the same file, and hold at least the last value whose call
// had returned.
TEST(PrefsDurability, AKilledWriterNeverLosesACommittedWriteNorBreaksTheStore) {
    std::mt19937 random(20261223);
    for (Writes writes : {Writes::Single, Writes::Group}) {
        SCOPED_TRACE(writes == Writes::Single ? "single writes" : "write groups");
        std::unique_ptr<ScratchDir> scratch;
        int lastReturned = 0;
        for (int round = 0; round < 100; ++round) {
            if (round % 20 == 0) {
                // Now and then from nothing, so kills also land while the file is being made.
                scratch = std::make_unique<ScratchDir>();
                lastReturned = 0;
            }
            int fds[2];
            ASSERT_EQ(pipe(fds), 0);
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                close(fds[0]);
                CountUp(scratch->Path(), writes, fds[1]);
            }
            close(fds[1]);

            // Wait for a few returned writes (none, sometimes), then a short random delay so
            // the kill lands anywhere: in the open, inside a commit, or between two.
            const int waitFor = static_cast<int>(random() % 5);
            bool alive = true;
            for (int k = 0; k < waitFor && alive; ++k) {
                int value = 0;
                alive = ReadValue(fds[0], value);
                if (alive) lastReturned = std::max(lastReturned, value);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
            kill(child, SIGKILL);
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
                << "the writer stopped by itself, exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
            for (int value = 0; ReadValue(fds[0], value);) lastReturned = std::max(lastReturned, value);
            close(fds[0]);

            LogCapture log;
            platform::PrefsOpenResult opened = PrefsStore::OpenInDir(scratch->Path());
            ASSERT_TRUE(opened.Ok()) << "round " << round << ": " << opened.error;
            EXPECT_EQ(log.Count(Log::Level::Warning), 0) << "round " << round;
            const int n = opened.store->GetInt("n", 0);
            // At least the last returned write, at most the one that was under way.
            ASSERT_GE(n, lastReturned) << "round " << round;
            ASSERT_LE(n, lastReturned + 1) << "round " << round;
            if (writes == Writes::Group && n > 0) {
                EXPECT_EQ(opened.store->GetInt("a", -1), n) << "round " << round;
                EXPECT_EQ(opened.store->GetString("s", ""), std::to_string(n)) << "round " << round;
            }
            lastReturned = n;
        }
    }
}

// A disk that fills up: the child may not grow any file past a small limit, so a large value
// cannot be written. The failure has to be reported, leave the earlier values, and keep
// the store usable.
TEST(PrefsDurability, AWriteThatDoesNotFitIsReportedAsFailed) {
    ScratchDir scratch;
    {
        platform::PrefsOpenResult opened = PrefsStore::OpenInDir(scratch.Path());
        ASSERT_TRUE(opened.Ok()) << opened.error;
        ASSERT_TRUE(opened.store->SetInt("Dollars", 700));
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::PrefsOpenResult opened = PrefsStore::OpenInDir(scratch.Path());
        if (!opened.Ok()) _exit(10);
        PrefsStore& store = *opened.store;
        if (store.GetInt("Dollars", 0) != 700) _exit(11);
        signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
        const rlimit limit{256 * 1024, 256 * 1024};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(12);
        const std::string big(2 * 1024 * 1024, 'x');
        if (store.SetString("Big", big)) _exit(13);
        if (store.HasKey("Big")) _exit(14);
        if (store.WriteGroup([&] {
                store.SetInt("Dollars", 100);
                store.SetString("Big", big);
            })) {
            _exit(15);
        }
        if (store.GetInt("Dollars", 0) != 700) _exit(16);
        // Small writes still fit.
        if (!store.SetInt("Level1", 1)) _exit(17);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    LogCapture log;
    platform::PrefsOpenResult opened = PrefsStore::OpenInDir(scratch.Path());
    ASSERT_TRUE(opened.Ok()) << opened.error;
    EXPECT_EQ(log.Count(Log::Level::Warning), 0);
    EXPECT_EQ(opened.store->GetInt("Dollars", 0), 700);
    EXPECT_FALSE(opened.store->HasKey("Big"));
    EXPECT_EQ(opened.store->GetInt("Level1", 0), 1);
}

}  // namespace
