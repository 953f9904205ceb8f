#pragma once

// Runs one case of a test in a child process: a copy of this process taken at the call, so a case
// that needs a fresh scene starts from one built once by the caller, and whatever the case does to
// it is gone when the child ends. Building a scene costs as much as a case's run under the
// sanitizers; this pays it once for many cases, with the same start for each, bit for bit.
//
// The child's failures print as usual (with the caller's SCOPED_TRACE context) and fail the
// caller's test, as do a crash, a sanitizer's report and a leak: the child runs the leak check on
// its own way out. A child left behind by a killed parent dies with it.
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <type_traits>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace testsupport {

// A child's exit codes of its own, apart from the sanitizers' (1) and a clean end (0).
constexpr int kCaseFailed = 97;
constexpr int kCaseLeaked = 98;
constexpr int kCaseOrphaned = 99;

// The number of failed parts the running test has recorded so far.
inline int FailedParts() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!info) return 0;
    const ::testing::TestResult& result = *info->result();
    int failed = 0;
    for (int i = 0; i < result.total_part_count(); ++i)
        if (result.GetTestPartResult(i).failed()) ++failed;
    return failed;
}

// Runs body() in a child process and returns whether it passed; a failure is already recorded on
// the caller's test when this returns false. A body that returns a value (trivially copyable)
// hands it back through `out`, written only when the child passed.
template <class Body, class Out = int>
bool RunForked(Body&& body, Out* out = nullptr) {
    static_assert(std::is_trivially_copyable_v<Out>);
    // Output buffered now would be written by both processes.
    std::fflush(stdout);
    std::fflush(stderr);
    int channel[2];
    if (pipe(channel) != 0) {
        ADD_FAILURE() << "pipe failed";
        return false;
    }
    const int before = FailedParts();
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        close(channel[0]);
        close(channel[1]);
        ADD_FAILURE() << "fork failed";
        return false;
    }
    if (pid == 0) {
        close(channel[0]);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(kCaseOrphaned);
        Out value{};
        if constexpr (std::is_void_v<decltype(body())>)
            body();
        else
            value = body();
        int code = FailedParts() > before ? kCaseFailed : 0;
#if defined(__SANITIZE_ADDRESS__)
        if (__lsan_do_recoverable_leak_check() != 0) code = kCaseLeaked;
#endif
        if (code == 0 && write(channel[1], &value, sizeof value) != static_cast<ssize_t>(sizeof value)) code = kCaseFailed;
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(code);
    }
    close(channel[1]);
    Out value{};
    size_t got = 0;
    while (got < sizeof value) {
        const ssize_t n = read(channel[0], reinterpret_cast<char*>(&value) + got, sizeof value - got);
        if (n > 0) got += static_cast<size_t>(n);
        else if (n == 0 || errno != EINTR) break;
    }
    close(channel[0]);
    int status = 0;
    pid_t waited;
    do {
        waited = waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    if (waited != pid) {
        ADD_FAILURE() << "waiting for the case failed";
        return false;
    }
    const bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (clean && got == sizeof value) {
        if (out) *out = value;
        return true;
    }
    if (clean)
        ADD_FAILURE() << "the case passed but handed back no result";
    else if (WIFEXITED(status) && WEXITSTATUS(status) == kCaseFailed)
        ADD_FAILURE() << "the case failed (its failures are printed above)";
    else if (WIFEXITED(status) && WEXITSTATUS(status) == kCaseLeaked)
        ADD_FAILURE() << "the case leaked (the leak report is printed above)";
    else if (WIFEXITED(status))
        ADD_FAILURE() << "the case ended with status " << WEXITSTATUS(status) << " (a sanitizer's report is printed above)";
    else
        ADD_FAILURE() << "the case died of signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    return false;
}

}  // namespace testsupport
