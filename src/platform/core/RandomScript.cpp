/*
 * Keeps a queue of prepared results and a log of draws, and remembers the script that was active
 * before, which takes over again when the newer one ends.
 */
#include "platform/core/RandomScript.h"

namespace platform {

RandomScript* RandomScript::active_ = nullptr;

RandomScript::RandomScript(std::initializer_list<double> results) : queue_(results), previous_(active_) {
    draws_.reserve(64);
    active_ = this;
}

RandomScript::~RandomScript() {
    if (active_ == this) active_ = previous_;
}

void RandomScript::Push(double result) { queue_.push_back(result); }

bool RandomScript::Take(double& out) {
    if (next_ >= queue_.size()) return false;
    // Taken results stay in the queue; the index moves past them.
    out = queue_[next_++];
    return true;
}

void RandomScript::Record(Kind kind, double a, double b, double result) { draws_.push_back({kind, a, b, result}); }

}  // namespace platform
