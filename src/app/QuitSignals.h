#pragma once

#include <csignal>

namespace app {

// SIGTERM and SIGINT as a quit request: while an instance lives, either signal only raises a
// flag, which the run loop reads at the end of each frame, so the run ends the way quitting does
// (the store closed, exit status 0). A second signal while the first is being honoured ends the
// process at once, as a stuck run must still be stoppable. The handlers that were in place come
// back when the instance goes.
class QuitSignals {
public:
    QuitSignals();
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // The flag the handlers raise (the run loop's quit signal).
    static const volatile std::sig_atomic_t* Flag();
    // Lowers the flag (tests, a new run in the same process).
    static void Clear();

private:
    struct sigaction previousTerm_ {};
    struct sigaction previousInt_ {};
};

}  // namespace app
