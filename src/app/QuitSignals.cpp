#include "app/QuitSignals.h"

namespace app {

namespace {

volatile std::sig_atomic_t received = 0;

extern "C" void OnQuitSignal(int) { received = 1; }

}  // namespace

QuitSignals::QuitSignals() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // Restarted calls keep file and database work from failing half-way with EINTR; the handler
    // resets to the default after one signal, so a second one ends a run that does not stop.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGTERM, &action, &previousTerm_);
    sigaction(SIGINT, &action, &previousInt_);
}

QuitSignals::~QuitSignals() {
    sigaction(SIGTERM, &previousTerm_, nullptr);
    sigaction(SIGINT, &previousInt_, nullptr);
}

const volatile std::sig_atomic_t* QuitSignals::Flag() { return &received; }

void QuitSignals::Clear() { received = 0; }

}  // namespace app
