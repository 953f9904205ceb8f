#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace platform {

// Scripts the shared generator for a test: while a script is alive, each draw of Random's
// Range, WholeNumber and value returns the next queued result (whatever its bounds), and
// every draw, scripted or not, is recorded with its kind and bounds as the caller passed
// them. Once the queue is empty, draws come from the generator again (and are still
// recorded). One script at a time; the newest one wins until it ends.
class RandomScript {
public:
    enum class Kind { RangeInt, RangeFloat, WholeNumber, Value };

    struct Draw {
        Kind kind = Kind::Value;
        double a = 0.0;  // first bound as passed (0 for value())
        double b = 0.0;  // second bound as passed (1 for value())
        double result = 0.0;
    };

    explicit RandomScript(std::initializer_list<double> results = {});
    ~RandomScript();
    RandomScript(const RandomScript&) = delete;
    RandomScript& operator=(const RandomScript&) = delete;

    void Push(double result);
    std::size_t pending() const { return queue_.size() - next_; }
    const std::vector<Draw>& draws() const { return draws_; }
    void ClearDraws() { draws_.clear(); }

    // For Random: the live script, or null.
    static RandomScript* active() { return active_; }
    // Takes the next queued result into out; false when the queue is empty.
    bool Take(double& out);
    void Record(Kind kind, double a, double b, double result);

private:
    std::vector<double> queue_;
    std::size_t next_ = 0;
    std::vector<Draw> draws_;
    RandomScript* previous_ = nullptr;
    static RandomScript* active_;
};

}  // namespace platform
