#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/assets/AssetReader.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "support/LogCapture.h"

using namespace platform;
using test_support::LogCapture;

namespace {

constexpr float kDt = 1.0f / 16.0f;  // exact in binary, so clip times land on frames

// Receives clip events by name and writes down when each came and with what.
class EventLog : public Component {
public:
    PLATFORM_MESSAGES
    std::vector<std::string> lines;
    // What a handler does to the animator, to see that the walk copes with it.
    enum class Reaction { None, Deactivate, PlayDie, SwapController } onStep = Reaction::None;
    AnimatorControllerPtr swapTo;

    void Step() {
        Add("Step");
        Animator* a = gameObject().GetComponent<Animator>();
        switch (onStep) {
        case Reaction::None: break;
        case Reaction::Deactivate: gameObject().SetActive(false); break;
        case Reaction::PlayDie: a->Play("Die", 0, 0.0f); break;
        case Reaction::SwapController: a->SetController(swapTo); break;
        }
    }
    void Sound(int index) { Add("Sound(" + std::to_string(index) + ")"); }
    void Pulse(float value) { Add("Pulse(" + std::to_string(value).substr(0, 3) + ")"); }
    void Note(const std::string& text) { Add("Note(" + text + ")"); }

private:
    void Add(const std::string& what) { lines.push_back("f" + std::to_string(Time::frameCount()) + ":" + what); }
};

const MessageTable& EventLog::Messages() {
    static const MessageTable table = MessageTable()
                                          .Add("Step", &EventLog::Step)
                                          .Add("Sound", &EventLog::Sound)
                                          .Add("Pulse", &EventLog::Pulse)
                                          .Add("Note", &EventLog::Note);
    return table;
}

AnimatorControllerPtr Example() {
    static const AnimatorControllerPtr controller = [] {
        AssetError error;
        AnimatorControllerPtr c = AnimatorController::LoadShared("controllers/example.json", error);
        EXPECT_TRUE(error.ok()) << error.message;
        return c;
    }();
    return controller;
}

AnimatorControllerPtr FromText(const std::string& json) {
    auto c = std::make_shared<AnimatorController>();
    const AssetError error = AnimatorController::Read(AssetReader::FromString(json, "controllers/test.json"), *c);
    EXPECT_TRUE(error.ok()) << error.message;
    return c;
}

struct Rig {
    GameObject* object;
    Animator* animator;
    EventLog* log;
};

Rig MakeRig(AnimatorControllerPtr controller = Example()) {
    GameObject* o = GameObject::Create("soldier");
    EventLog* log = o->AddComponent<EventLog>();
    Animator* a = o->AddComponent<Animator>();
    a->SetController(std::move(controller));
    return {o, a, log};
}

void Frames(Engine& engine, int n) {
    for (int i = 0; i < n; ++i) engine.Step(kDt);
}

std::string StateOf(const Animator& a, int layer) { return std::string(a.GetCurrentAnimatorStateInfo(layer).name); }

// Its clip event switches another animator's object off and creates a new animator.
class Spawner : public Component {
public:
    PLATFORM_MESSAGES
    GameObject* victim = nullptr;
    Animator* spawned = nullptr;
    void Step() {
        if (spawned) return;
        victim->SetActive(false);
        spawned = MakeRig().animator;
    }
};

const MessageTable& Spawner::Messages() {
    static const MessageTable table = MessageTable().Add("Step", &Spawner::Step);
    return table;
}

}  // namespace

TEST(Animator, StartsInDefaultStatesWithDefaultParametersAndWeights) {
    Engine engine;
    Rig r = MakeRig();
    EXPECT_EQ(StateOf(*r.animator, 0), "Idle");
    EXPECT_EQ(StateOf(*r.animator, 1), "Lowered");  // no defaultState: the first state
    EXPECT_FALSE(r.animator->GetBool("walk"));
    EXPECT_FLOAT_EQ(r.animator->GetFloat("speed"), 0.5f);
    EXPECT_EQ(r.animator->GetInteger("weapon"), 1);
    EXPECT_FLOAT_EQ(r.animator->GetLayerWeight(0), 1.0f);
    EXPECT_FLOAT_EQ(r.animator->GetLayerWeight(1), 0.25f);
    EXPECT_EQ(r.animator->layerCount(), 2);
    EXPECT_EQ(r.animator->GetLayerIndex("Upper"), 1);
    EXPECT_EQ(Animation::Of(engine).animatorCount(), 1);
}

TEST(Animator, NormalisedTimeGrowsPastOneOnLoopingStatesAndHonoursSpeeds) {
    Engine engine;
    Rig r = MakeRig();
    Frames(engine, 24);  // 1.5 s of a 1 s loop
    AnimatorStateInfo idle = r.animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(idle.IsName("Idle"));
    EXPECT_TRUE(idle.IsName("Base.Idle"));
    EXPECT_FALSE(idle.IsName("Upper.Idle"));
    EXPECT_FLOAT_EQ(idle.normalizedTime, 1.5f);
    EXPECT_FLOAT_EQ(idle.length, 1.0f);
    EXPECT_TRUE(idle.loop);

    // Walk has a state speed of 2 on a 0.5 s clip; the animator's speed multiplies it.
    r.animator->SetBool("walk", true);
    Frames(engine, 1);
    EXPECT_TRUE(r.animator->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    EXPECT_FLOAT_EQ(r.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    r.animator->speed = 0.5f;
    Frames(engine, 4);  // 4 x 1/16 x 0.5 x 2 = 0.25 s of a 0.5 s clip
    EXPECT_FLOAT_EQ(r.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);

    // Time standing still stops the animators.
    Time::SetTimeScale(0.0f);
    Frames(engine, 4);
    EXPECT_FLOAT_EQ(r.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
}

TEST(Animator, TransitionsFollowParameterConditions) {
    Engine engine;
    Rig r = MakeRig();
    Animator& a = *r.animator;
    struct Step {
        const char* what;
        void (*apply)(Animator&);
        const char* expected;
    };
    const Step steps[] = {
        {"nothing set stays idle", [](Animator&) {}, "Idle"},
        {"bool true", [](Animator& x) { x.SetBool("walk", true); }, "Walk"},
        {"float not above threshold", [](Animator& x) { x.SetFloat("speed", 0.8f); }, "Walk"},
        {"float above threshold with bool", [](Animator& x) { x.SetFloat("speed", 0.9f); }, "Run"},
        {"float below threshold", [](Animator& x) { x.SetFloat("speed", 0.1f); }, "Walk"},
        {"bool false", [](Animator& x) { x.SetBool("walk", false); }, "Idle"},
        {"int not equal", [](Animator& x) { x.SetInteger("weapon", 2); }, "Idle"},
        {"int equal", [](Animator& x) { x.SetInteger("weapon", 0); }, "Holster"},
    };
    for (const Step& s : steps) {
        s.apply(a);
        Frames(engine, 1);
        EXPECT_EQ(StateOf(a, 0), s.expected) << s.what;
    }
}

TEST(Animator, OneTransitionPerLayerPerFrame) {
    Engine engine;
    Rig r = MakeRig();
    // Idle -> Walk and Walk -> Run both hold, but the second waits for the next frame.
    r.animator->SetBool("walk", true);
    r.animator->SetFloat("speed", 1.0f);
    Frames(engine, 1);
    EXPECT_EQ(StateOf(*r.animator, 0), "Walk");
    Frames(engine, 1);
    EXPECT_EQ(StateOf(*r.animator, 0), "Run");
}

TEST(Animator, ExitTimeLeavesANonLoopingStateWhenItsClipEnds) {
    Engine engine;
    Rig r = MakeRig();
    r.animator->Play("Shoot", 0, 0.0f);
    // Shoot is 0.5 s: eight frames of 1/16 s reach normalised time 1 exactly.
    for (int frame = 1; frame <= 7; ++frame) {
        Frames(engine, 1);
        ASSERT_EQ(StateOf(*r.animator, 0), "Shoot") << "frame " << frame;
    }
    EXPECT_FLOAT_EQ(r.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 7.0f / 8.0f);
    Frames(engine, 1);
    EXPECT_EQ(StateOf(*r.animator, 0), "Idle");
}

TEST(Animator, ExitTimeInsideALoopComesRoundEveryLoop) {
    Engine engine;
    Rig r = MakeRig();
    r.animator->SetBool("aiming", true);
    Frames(engine, 1);
    ASSERT_EQ(StateOf(*r.animator, 1), "Raised");
    // Raised (0.5 s loop) may leave from half-way through each loop once "aiming" is false.
    Frames(engine, 5);  // normalised 0.625: past the exit time, but still aiming
    r.animator->SetBool("aiming", false);
    Frames(engine, 1);  // 0.75: inside the window
    EXPECT_EQ(StateOf(*r.animator, 1), "Lowered");

    r.animator->SetBool("aiming", true);
    Frames(engine, 1);
    ASSERT_EQ(StateOf(*r.animator, 1), "Raised");
    Frames(engine, 8);  // normalised 1.0: start of the second loop, outside the window
    r.animator->SetBool("aiming", false);
    Frames(engine, 3);  // 1.375
    EXPECT_EQ(StateOf(*r.animator, 1), "Raised");
    Frames(engine, 1);  // 1.5: the window opens again
    EXPECT_EQ(StateOf(*r.animator, 1), "Lowered");
}

TEST(Animator, AnyStateTransitionsConsumeTriggersAndDoNotRestartThemselves) {
    Engine engine;
    Rig r = MakeRig();
    r.animator->SetBool("walk", true);
    Frames(engine, 1);
    r.animator->SetBool("aiming", true);
    Frames(engine, 1);
    ASSERT_EQ(StateOf(*r.animator, 0), "Walk");
    ASSERT_EQ(StateOf(*r.animator, 1), "Raised");

    // Both layers see the trigger in the frame it is set; it is spent afterwards.
    r.animator->SetTrigger("fire");
    EXPECT_TRUE(r.animator->IsParameterSet("fire"));
    Frames(engine, 1);
    EXPECT_EQ(StateOf(*r.animator, 0), "Shoot");
    EXPECT_EQ(StateOf(*r.animator, 1), "Lowered");
    EXPECT_FALSE(r.animator->IsParameterSet("fire"));
    Frames(engine, 2);
    EXPECT_EQ(StateOf(*r.animator, 0), "Shoot");
    EXPECT_FLOAT_EQ(r.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);

    // A trigger reset before the frame fires nothing.
    r.animator->SetTrigger("fire");
    r.animator->ResetTrigger("fire");
    Frames(engine, 1);
    EXPECT_FLOAT_EQ(r.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.375f);

    // A bool any-state transition holds on: the state it leads to keeps playing, not restarting.
    r.animator->SetBool("dead", true);
    Frames(engine, 1);
    ASSERT_EQ(StateOf(*r.animator, 0), "Die");
    Frames(engine, 8);
    EXPECT_EQ(StateOf(*r.animator, 0), "Die");
    EXPECT_FLOAT_EQ(r.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
}

TEST(Animator, LayerWeightsAreKeptInRange) {
    Engine engine;
    Rig r = MakeRig();
    Animator& a = *r.animator;
    LogCapture quiet;  // keeps the misuse warnings out of the output
    struct Case {
        int layer;
        float weight;
        float expected;
    };
    const Case cases[] = {
        {1, 0.6f, 0.6f}, {1, 1.5f, 1.0f}, {1, -0.2f, 0.0f}, {1, NAN, 0.0f}, {1, 0.3f, 0.3f}, {1, INFINITY, 0.3f},
    };
    for (const Case& c : cases) {
        a.SetLayerWeight(c.layer, c.weight);
        EXPECT_FLOAT_EQ(a.GetLayerWeight(c.layer), c.expected) << c.weight;
    }
    a.SetLayerWeight(7, 1.0f);  // no such layer: ignored
    EXPECT_FLOAT_EQ(a.GetLayerWeight(7), 0.0f);
    EXPECT_FLOAT_EQ(a.GetLayerWeight(-1), 0.0f);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(7).name.empty());
    EXPECT_FALSE(a.GetCurrentAnimatorStateInfo(7).IsName(""));
    // A weight of zero does not stop the layer's state machine.
    a.SetLayerWeight(1, 0.0f);
    a.SetBool("aiming", true);
    Frames(engine, 1);
    EXPECT_EQ(StateOf(a, 1), "Raised");
}

TEST(Animator, ClipEventsAreSentByNameAcrossLoopsInTimeOrder) {
    Engine engine;
    Rig r = MakeRig();
    Frames(engine, 16);  // one loop of Idle (1 s) and two of Lowered (0.5 s)
    const std::vector<std::string> expected = {"f4:Step", "f8:Step", "f12:Sound(3)", "f16:Step"};
    EXPECT_EQ(r.log->lines, expected);

    // Several events in one frame, across a loop boundary: at 20x one frame is 1.25 s of Idle.
    r.log->lines.clear();
    r.animator->SetLayerWeight(1, 0.0f);
    r.animator->Play("Raised", 1, 0.0f);  // no events there
    r.animator->Play("Idle", 0, 0.5f);
    r.animator->speed = 20.0f;
    Frames(engine, 1);  // Idle from 0.5 to 1.75: 0.75, 1.25 and 1.75 in that order
    const std::vector<std::string> burst = {"f17:Sound(3)", "f17:Step", "f17:Sound(3)"};
    EXPECT_EQ(r.log->lines, burst);
    EXPECT_FLOAT_EQ(r.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.75f);
}

TEST(Animator, EventsAtTheEntryTimeAndAtTheClipsEndAreNotLost) {
    Engine engine;
    Rig r = MakeRig();
    r.animator->SetTrigger("fire");
    Frames(engine, 1);
    ASSERT_EQ(StateOf(*r.animator, 0), "Shoot");
    // Shoot's "Note" is at 0 s: due on the first frame it plays. Its "Pulse" sits at the very
    // end, the frame the exit-time transition leaves it. (f8 is the upper layer's loop event.)
    Frames(engine, 8);
    EXPECT_EQ(StateOf(*r.animator, 0), "Idle");
    const std::vector<std::string> expected = {"f2:Note(muzzle)", "f8:Step", "f9:Pulse(1.5)"};
    EXPECT_EQ(r.log->lines, expected);
}

TEST(Animator, PlayJumpsToAStateAndKeepTimeLeavesAPlayingOneAlone) {
    Engine engine;
    Rig r = MakeRig();
    LogCapture warnings;
    Animator& a = *r.animator;
    a.Play("Die", 0, 0.5f);
    EXPECT_EQ(StateOf(a, 0), "Die");
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    Frames(engine, 4);
    a.Play("Die");  // already playing: carries on
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.625f);
    a.Play("Raised");  // found in the second layer, starts from 0
    EXPECT_EQ(StateOf(a, 1), "Raised");
    EXPECT_EQ(StateOf(a, 0), "Die");
    EXPECT_TRUE(warnings.lines.empty());

    a.Play("Nowhere");
    a.Play("Idle", 1);  // Idle is not in layer 1
    a.SetBool("wlak", true);
    a.SetFloat("walk", 1.0f);  // a bool, not a float
    EXPECT_EQ(warnings.lines.size(), 4u);
    EXPECT_EQ(StateOf(a, 0), "Die");
    EXPECT_EQ(StateOf(a, 1), "Raised");
    EXPECT_FALSE(a.GetBool("walk"));
}

TEST(Animator, ReactivationStartsOverFromTheDefaults) {
    Engine engine;
    Rig r = MakeRig();
    Animator& a = *r.animator;
    a.SetBool("walk", true);
    a.SetInteger("weapon", 3);
    a.SetTrigger("fire");
    a.SetLayerWeight(1, 0.9f);
    a.speed = 2.0f;
    Frames(engine, 6);
    ASSERT_NE(StateOf(a, 0), "Idle");

    r.object->SetActive(false);
    EXPECT_EQ(Animation::Of(engine).animatorCount(), 0);
    Frames(engine, 3);
    r.object->SetActive(true);
    EXPECT_EQ(StateOf(a, 0), "Idle");
    EXPECT_EQ(StateOf(a, 1), "Lowered");
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    EXPECT_FALSE(a.GetBool("walk"));
    EXPECT_EQ(a.GetInteger("weapon"), 1);
    EXPECT_FALSE(a.IsParameterSet("fire"));
    EXPECT_FLOAT_EQ(a.GetLayerWeight(1), 0.25f);
    EXPECT_FLOAT_EQ(a.speed, 2.0f);  // the component's own setting stays

    // Switching the component itself off and on does the same, and it stands still meanwhile.
    a.SetBool("walk", true);
    Frames(engine, 1);
    a.SetEnabled(false);
    const float before = a.GetCurrentAnimatorStateInfo(0).normalizedTime;
    Frames(engine, 4);
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, before);
    a.SetEnabled(true);
    EXPECT_EQ(StateOf(a, 0), "Idle");
    EXPECT_FALSE(a.GetBool("walk"));
}

// Sets "walk" on a child's animator from its own OnEnable, as an item does for its arms when drawn.
class ParentSetsWalk : public Component {
public:
    Animator* child = nullptr;
    void OnEnable() override {
        if (child) child->SetBool("walk", true);
    }
};

TEST(Animator, WhatIsSetWhileOffOrDuringTheActivationSurvivesIt) {
    Engine engine;
    GameObject* parent = GameObject::Create("item");
    ParentSetsWalk* setter = parent->AddComponent<ParentSetsWalk>();
    Rig r = MakeRig();
    r.object->transform().SetParent(&parent->transform(), false);
    setter->child = r.animator;
    parent->SetActive(false);
    EXPECT_FALSE(r.animator->GetBool("walk"));

    // The parent wakes first and sets the bool; the child's own wake-up keeps it, so the
    // first step already takes the transition it opens.
    parent->SetActive(true);
    Frames(engine, 1);
    EXPECT_EQ(StateOf(*r.animator, 0), "Walk");

    // Switched off mid-clip it goes back to its defaults at once; a bool set while it is off
    // is kept for the next activation.
    r.animator->SetBool("walk", false);
    r.animator->SetLayerWeight(1, 0.75f);
    setter->child = nullptr;
    Frames(engine, 2);
    ASSERT_EQ(StateOf(*r.animator, 0), "Idle");
    r.animator->SetBool("aiming", true);
    Frames(engine, 1);
    ASSERT_EQ(StateOf(*r.animator, 1), "Raised");
    parent->SetActive(false);
    EXPECT_EQ(StateOf(*r.animator, 1), "Lowered");
    EXPECT_FLOAT_EQ(r.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    EXPECT_FALSE(r.animator->GetBool("aiming"));
    EXPECT_FLOAT_EQ(r.animator->GetLayerWeight(1), 0.25f);
    r.animator->SetInteger("weapon", 0);
    parent->SetActive(true);
    EXPECT_EQ(StateOf(*r.animator, 0), "Idle");
    EXPECT_EQ(r.animator->GetInteger("weapon"), 0);
    Frames(engine, 1);
    EXPECT_EQ(StateOf(*r.animator, 0), "Holster");

}

// A handler that switches its own object off stops the walk there and leaves the animator at
// its defaults, ready for the next activation.
TEST(Animator, AHandlerSwitchingItsOwnObjectOffLeavesTheDefaults) {
    Engine local;
    Rig self = MakeRig();
    self.log->onStep = EventLog::Reaction::Deactivate;
    self.animator->SetInteger("weapon", 3);
    self.animator->speed = 4.0f;  // the first frame reaches the Idle clip's Step at 0.25
    Frames(local, 1);
    EXPECT_FALSE(self.object->activeSelf());
    EXPECT_EQ(self.log->lines, std::vector<std::string>{"f1:Step"});
    EXPECT_EQ(StateOf(*self.animator, 0), "Idle");
    EXPECT_FLOAT_EQ(self.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    EXPECT_EQ(self.animator->GetInteger("weapon"), 1);
    self.log->onStep = EventLog::Reaction::None;
    self.object->SetActive(true);
    Frames(local, 1);
    EXPECT_EQ(Animation::Of(local).animatorCount(), 1);
    EXPECT_EQ(self.log->lines, (std::vector<std::string>{"f1:Step", "f2:Step"}));
}

TEST(Animator, EventHandlersMayStopOrRedirectThePlayback) {
    const AnimatorControllerPtr twoSteps = FromText(R"({
        "layers": [{"name": "Base", "states": {
            "A": {"length": 1, "loop": true, "events": [{"time": 0.25, "call": "Step"}, {"time": 0.5, "call": "Sound", "int": 1}]},
            "Die": {"length": 1}
        }}]})");
    struct Case {
        EventLog::Reaction reaction;
        std::vector<std::string> expected;
        const char* state;
        bool active;
    };
    const Case cases[] = {
        {EventLog::Reaction::None, {"f1:Step", "f1:Sound(1)"}, "A", true},
        {EventLog::Reaction::Deactivate, {"f1:Step"}, "A", false},
        {EventLog::Reaction::PlayDie, {"f1:Step"}, "Die", true},
        {EventLog::Reaction::SwapController, {"f1:Step"}, "Idle", true},
    };
    for (const Case& c : cases) {
        Engine local;
        Rig r = MakeRig(twoSteps);
        r.log->onStep = c.reaction;
        r.log->swapTo = Example();
        r.animator->speed = 8.0f;  // one frame covers 0.5 s: both events are due
        Frames(local, 1);
        EXPECT_EQ(r.log->lines, c.expected);
        EXPECT_EQ(StateOf(*r.animator, 0), c.state);
        EXPECT_EQ(r.object->activeSelf(), c.active);
    }
}

TEST(Animator, AnimatorsJoiningOrLeavingDuringTheWalkAreHandled) {
    Engine engine;
    GameObject* spawnerObject = GameObject::Create("spawner");
    Spawner* spawner = spawnerObject->AddComponent<Spawner>();
    spawnerObject->AddComponent<Animator>()->SetController(Example());
    Rig victim = MakeRig();  // walked after the spawner
    spawner->victim = victim.object;

    Frames(engine, 4);  // both reach their first "Step" in this frame; the spawner's goes first
    EXPECT_TRUE(victim.log->lines.empty());
    ASSERT_NE(spawner->spawned, nullptr);
    EXPECT_FLOAT_EQ(spawner->spawned->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);  // joins next frame
    EXPECT_EQ(Animation::Of(engine).animatorCount(), 2);

    Frames(engine, 1);
    EXPECT_FLOAT_EQ(spawner->spawned->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f / 16.0f);
    victim.object->SetActive(true);
    EXPECT_EQ(Animation::Of(engine).animatorCount(), 3);
}
