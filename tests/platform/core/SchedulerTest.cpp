/*
 * Covers work that the engine runs later: sequences, which are coroutines resumed by frame or by
 * game time, and delayed calls made by name. Each test builds Timed components, schedules work on
 * them and moves time on with Step. Results are read from the component's counters or from the
 * shared event list, whose order shows the order of execution. Deactivation ends an object's
 * sequences but not its delayed calls, while destruction ends both.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"

using namespace platform;

namespace {
// Outlives each test's engine, so a test that reads it clears it first.
std::vector<std::string> g_events;

class Timed : public Component {
public:
    PLATFORM_MESSAGES
    int calls = 0;
    int steps = 0;
    void Ping() {
        ++calls;
        g_events.push_back(gameObject().name + ".Ping");
    }
    void Pong() { g_events.push_back(gameObject().name + ".Pong"); }
    Sequence CountFrames() {
        for (;;) {
            ++steps;
            co_await NextFrame{};
        }
    }
    // The label is taken by value because the coroutine outlives the call that starts it; a
    // reference to the caller's temporary string would dangle once the wait begins.
    Sequence Wait(float seconds, std::string label) {
        co_await WaitSeconds{seconds};
        g_events.push_back(label);
    }
    // Reaches steps == 2 and no further: the last increment would show that a deactivated object's
    // sequence was resumed.
    Sequence StopsItself() {
        ++steps;
        co_await NextFrame{};
        ++steps;
        gameObject().SetActive(false);  // the running sequence ends when it next waits
        co_await NextFrame{};
        ++steps;
    }
};

// Invoke finds its target by string through this table, so a method left out of it cannot be
// called by name.
const MessageTable& Timed::Messages() {
    static const MessageTable table = MessageTable().Add("Ping", &Timed::Ping).Add("Pong", &Timed::Pong);
    return table;
}

Timed* Make(Engine& engine, const char* name) {
    Timed* t = GameObject::Create(name)->AddComponent<Timed>();
    engine.Step(0.0f);  // Start, no time passes
    return t;
}
}  // namespace

TEST(Sequence, RunsToItsFirstWaitAtOnceThenOncePerFrame) {
    Engine engine;
    Timed* t = Make(engine, "a");
    t->StartSequence(t->CountFrames());
    EXPECT_EQ(t->steps, 1);
    // One step ran inside StartSequence and each of the five frames adds one: 1 + 5 = 6.
    for (int i = 0; i < 5; ++i) engine.Step(0.016f);
    EXPECT_EQ(t->steps, 6);
}

TEST(Sequence, WaitSecondsCountsGameTimeAndStandsStillAtTimeScaleZero) {
    Engine engine;
    g_events.clear();
    Timed* t = Make(engine, "a");
    t->StartSequence(t->Wait(0.05f, "done"));
    engine.Step(0.02f);
    engine.Step(0.02f);
    EXPECT_TRUE(g_events.empty());
    Time::SetTimeScale(0.0f);
    // The wait has used 0.04 s of its 0.05 s. Ten unscaled frames would add 0.2 s and end it at
    // once.
    for (int i = 0; i < 10; ++i) engine.Step(0.02f);
    EXPECT_TRUE(g_events.empty());
    Time::SetTimeScale(1.0f);
    engine.Step(0.02f);  // 0.06 s of game time
    EXPECT_EQ(g_events, std::vector<std::string>{"done"});
}

TEST(Sequence, StopsForGoodOnDeactivationAndDestroy) {
    Engine engine;
    Timed* t = Make(engine, "a");
    t->StartSequence(t->CountFrames());
    engine.Step(0.016f);
    EXPECT_EQ(t->steps, 2);
    t->gameObject().SetActive(false);
    engine.Step(0.016f);
    t->gameObject().SetActive(true);
    engine.Step(0.016f);
    EXPECT_EQ(t->steps, 2);  // not resumed on reactivation
    EXPECT_EQ(t->StartSequence(t->CountFrames()).valid(), true);
    Destroy(&t->gameObject());
    engine.Step(0.016f);  // destroyed at the end of this frame, its sequences with it
    engine.Step(0.016f);  // the stale queue entry is dropped
    EXPECT_EQ(engine.scheduler().pendingCount(), 0u);

    Timed* s = Make(engine, "b");
    const SequenceHandle h = s->StartSequence(s->StopsItself());
    engine.Step(0.016f);
    // The first frame makes the second step and deactivates the object; this one would make the
    // third if the sequence still ran.
    engine.Step(0.016f);
    EXPECT_EQ(s->steps, 2);
    EXPECT_FALSE(s->IsSequenceRunning(h));
    // A sequence cannot start on an inactive object.
    EXPECT_FALSE(s->StartSequence(s->CountFrames()).valid());
}

TEST(Sequence, StopOneByHandle) {
    Engine engine;
    Timed* t = Make(engine, "a");
    const SequenceHandle h = t->StartSequence(t->CountFrames());
    engine.Step(0.016f);
    t->StopSequence(h);
    engine.Step(0.016f);
    EXPECT_EQ(t->steps, 2);
    t->StopSequence(h);  // stopping twice is harmless
}

TEST(DelayedCall, RunsByNameKeepsRunningWhileInactiveAndDiesWithTheComponent) {
    Engine engine;
    g_events.clear();
    Timed* t = Make(engine, "a");
    t->Invoke("Ping", 0.05f);
    EXPECT_TRUE(t->IsInvoking("Ping"));
    EXPECT_FALSE(t->IsInvoking("Pong"));
    t->gameObject().SetActive(false);
    engine.Step(0.03f);
    EXPECT_EQ(t->calls, 0);
    // 0.03 + 0.03 = 0.06 s, past the 0.05 s delay.
    engine.Step(0.03f);
    EXPECT_EQ(t->calls, 1);  // ran although its object is inactive
    EXPECT_FALSE(t->IsInvoking());

    Timed* u = Make(engine, "b");
    u->Invoke("Ping", 0.05f);
    Destroy(u);
    engine.Step(0.01f);  // gone at the end of this frame, before its call is due
    // Long enough for the call to have come due had the component lived.
    engine.Step(0.1f);
    EXPECT_EQ(g_events, std::vector<std::string>{"a.Ping"});

    // Unknown names are ignored.
    Timed* w = Make(engine, "c");
    w->Invoke("NoSuchOperation", 0.0f);
    EXPECT_FALSE(w->IsInvoking());
}

TEST(DelayedCall, CancelAndRepeat) {
    Engine engine;
    Timed* t = Make(engine, "a");
    t->Invoke("Ping", 0.01f);
    t->Invoke("Pong", 0.01f);
    // Cancelling by name leaves the other pending call alone; without a name it clears them all.
    t->CancelInvoke("Ping");
    EXPECT_TRUE(t->IsInvoking("Pong"));
    t->CancelInvoke();
    EXPECT_FALSE(t->IsInvoking());
    engine.Step(0.02f);
    EXPECT_EQ(t->calls, 0);
    t->InvokeRepeating("Ping", 0.0f, 0.1f);
    for (int i = 0; i < 10; ++i) engine.Step(0.05f);  // 0.5 s: at 0, 0.1, ..., 0.5
    // The sixth call is due right at 0.5 s, where float rounding may put it on either side of the
    // last frame, so both counts pass.
    EXPECT_GE(t->calls, 5);
    EXPECT_LE(t->calls, 6);
}

TEST(Scheduler, DueWorkRunsInTheOrderItWasScheduled) {
    Engine engine;
    g_events.clear();
    Timed* a = Make(engine, "a");
    Timed* b = Make(engine, "b");
    b->Invoke("Ping", 0.03f);
    a->StartSequence(a->Wait(0.03f, "a.seq"));
    a->Invoke("Pong", 0.03f);
    b->StartSequence(b->Wait(0.03f, "b.seq"));
    // All four have the same delay and come due in this one frame, so only the order of scheduling
    // can sort them. Delayed calls and sequences share that order.
    engine.Step(0.05f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"b.Ping", "a.seq", "a.Pong", "b.seq"}));
}

TEST(Scheduler, AWaitOfWholeFramesEndsOnItsFrame) {
    // 0.02f is not exact in binary: fifty of them fall just short of one second.
    Engine engine;
    g_events.clear();
    Timed* t = Make(engine, "a");
    t->Invoke("Ping", 1.0f);
    t->StartSequence(t->Wait(1.0f, "waited"));
    for (int i = 0; i < 49; ++i) engine.Step(0.02f);
    EXPECT_TRUE(g_events.empty());
    // 49 frames make 0.98 s, so nothing was due before. The fiftieth must count as reaching 1 s in
    // spite of the shortfall, or both would come a frame late.
    engine.Step(0.02f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.Ping", "waited"}));
}
