/*
 * Records the callbacks that components and services receive into one shared log, then compares
 * the log with the exact sequence a frame should give. The tests create objects, step the engine
 * by a fixed time and take the log after each action, so each expectation covers only what
 * happened since the last take. Later tests check deferred destruction, hierarchy lookups,
 * transforms and prefabs directly on the objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Prefab.h"

using namespace platform;

namespace {
// Shared by the recording classes below and by the tests in this file, so a test that reads it
// clears it or takes it first.
std::vector<std::string> g_log;

// The label is read when a callback runs. One assigned after AddComponent therefore misses Awake
// and OnEnable, which have already been logged under "r" if the object was active.
class Recorder : public Component {
public:
    std::string label = "r";
    int order = 0;
    int UpdateOrder() const override { return order; }
    void Awake() override { g_log.push_back(label + ".Awake"); }
    void OnEnable() override { g_log.push_back(label + ".OnEnable"); }
    void Start() override { g_log.push_back(label + ".Start"); }
    void Update() override { g_log.push_back(label + ".Update"); }
    void LateUpdate() override { g_log.push_back(label + ".LateUpdate"); }
    void OnDisable() override { g_log.push_back(label + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(label + ".OnDestroy"); }
};

// Logs one word for each engine phase, so that the phases can be placed among the component
// callbacks that Ticker logs.
class PhaseService : public EngineService {
public:
    void OnInput() override { g_log.push_back("input"); }
    void OnPhysics(float) override { g_log.push_back("physics"); }
    void OnAnimation(float) override { g_log.push_back("animation"); }
    void OnNavigation(float) override { g_log.push_back("navigation"); }
    void OnPresent() override { g_log.push_back("present"); }
};

class Ticker : public Component {
public:
    PLATFORM_MESSAGES
    void Update() override { g_log.push_back("update"); }
    void LateUpdate() override { g_log.push_back("lateupdate"); }
    void Tick() { g_log.push_back("call"); }
    // Waits before it logs, so starting the sequence adds nothing to the log. After that it adds
    // one entry each time it is resumed, without end.
    Sequence Loop() {
        for (;;) {
            co_await NextFrame{};
            g_log.push_back("sequence");
        }
    }
};

// Built once, on first use. It maps the name that Invoke is given to the member function to call.
const MessageTable& Ticker::Messages() {
    static const MessageTable table = MessageTable().Add("Tick", &Ticker::Tick);
    return table;
}

// Swapping hands over the entries and leaves the log empty for the next step of the test.
std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(g_log);
    return out;
}

using Log = std::vector<std::string>;
}  // namespace

TEST(Lifecycle, AwakeEnableStartUpdateLateUpdateThenDisableAndDestroy) {
    Engine engine;
    g_log.clear();
    GameObject* o = GameObject::Create("o");
    o->AddComponent<Recorder>();
    // On an active object AddComponent itself runs Awake and OnEnable, while Start waits for the
    // next step.
    EXPECT_EQ(Take(), (Log{"r.Awake", "r.OnEnable"}));
    engine.Step(0.02f);
    EXPECT_EQ(Take(), (Log{"r.Start", "r.Update", "r.LateUpdate"}));
    engine.Step(0.02f);
    EXPECT_EQ(Take(), (Log{"r.Update", "r.LateUpdate"}));
    o->SetActive(false);
    EXPECT_EQ(Take(), (Log{"r.OnDisable"}));
    engine.Step(0.02f);
    EXPECT_TRUE(Take().empty());
    o->SetActive(true);
    EXPECT_EQ(Take(), (Log{"r.OnEnable"}));  // Awake and Start run once only
    Destroy(o);
    engine.Step(0.02f);
    // Destroy only queues the object: it still gets its full update in this frame, and is disabled
    // and destroyed after LateUpdate.
    EXPECT_EQ(Take(), (Log{"r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
}

TEST(Lifecycle, ObjectCreatedInactiveAwakesAtFirstActivation) {
    Engine engine;
    g_log.clear();
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("child");
    child->transform().SetParent(&parent->transform());
    // Added after the child hangs under the inactive parent. On an active object Awake would have
    // run at once.
    child->AddComponent<Recorder>();
    EXPECT_FALSE(child->activeInHierarchy());
    engine.Step(0.02f);
    EXPECT_TRUE(Take().empty());
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Log{"r.Awake", "r.OnEnable"}));
}

TEST(Lifecycle, DisabledComponentAwakesButNeitherEnablesNorStarts) {
    Engine engine;
    g_log.clear();
    GameObject* o = GameObject::Create("o");
    {
        // Holds activation back until the scope closes, so the component is already disabled when
        // it awakes. Without the batch, AddComponent would run OnEnable before SetEnabled(false)
        // could take effect.
        ActivationBatch batch(engine);
        o->AddComponent<Recorder>()->SetEnabled(false);
    }
    engine.Step(0.02f);
    EXPECT_EQ(Take(), (Log{"r.Awake"}));
    o->GetComponent<Recorder>()->SetEnabled(true);
    engine.Step(0.02f);
    EXPECT_EQ(Take(), (Log{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST(Lifecycle, UpdateOrderByClassValueThenCreation) {
    Engine engine;
    g_log.clear();
    GameObject* o = GameObject::Create("o");
    auto* a = o->AddComponent<Recorder>();
    a->label = "a";
    auto* b = o->AddComponent<Recorder>();
    b->label = "b";
    auto* c = o->AddComponent<Recorder>();
    c->label = "c";
    // Drops the Awake and OnEnable entries, which were logged before the labels were set.
    Take();
    engine.Step(0.02f);
    std::vector<std::string> updates;
    for (const std::string& s : Take())
        if (s.find(".Update") != std::string::npos) updates.push_back(s);
    EXPECT_EQ(updates, (Log{"a.Update", "b.Update", "c.Update"}));

    // A class whose order value is lower updates first, whenever it was created.
    struct Early : Recorder {
        // Overrides the virtual itself, so the order field stays 0 and has no effect. The value -1
        // sorts before the 0 of a, b and c although e is created last.
        int UpdateOrder() const override { return -1; }
    };
    auto* e = o->AddComponent<Early>();
    e->label = "e";
    Take();
    engine.Step(0.02f);
    updates.clear();
    for (const std::string& s : Take())
        if (s.find(".Update") != std::string::npos) updates.push_back(s);
    EXPECT_EQ(updates, (Log{"e.Update", "a.Update", "b.Update", "c.Update"}));
}

TEST(Frame, StepsRunInTheDocumentedOrder) {
    Engine engine;
    engine.AddService(std::make_unique<PhaseService>());
    GameObject* o = GameObject::Create("o");
    auto* t = o->AddComponent<Ticker>();
    engine.Step(0.02f);  // Start
    t->StartSequence(t->Loop());
    // A delay of 0 does not call at once: the call waits for the next step and runs there after
    // the sequences.
    t->Invoke("Tick", 0.0f);
    Take();
    engine.Step(0.02f);
    EXPECT_EQ(Take(), (Log{"input", "physics", "update", "sequence", "call", "animation", "navigation", "lateupdate",
                           "present"}));
    // Time scale 0 stops physics, sequences, delayed calls, animation and navigation.
    Time::SetTimeScale(0.0f);
    // Queued while time stands still, so it stays pending through the next step. It is the "call"
    // entry in the last log of this test, once the scale is 1 again.
    t->Invoke("Tick", 0.0f);
    engine.Step(0.02f);
    EXPECT_EQ(Take(), (Log{"input", "update", "lateupdate", "present"}));
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.02f);
    Time::SetTimeScale(1.0f);
    engine.Step(0.02f);
    EXPECT_EQ(Take(), (Log{"input", "physics", "update", "sequence", "call", "animation", "navigation", "lateupdate",
                           "present"}));
}

TEST(Frame, DeltaTimeIsCappedAndScaled) {
    Engine engine;
    engine.Step(0.5f);
    // The step of 0.5 is cut to 0.1 for the scaled time, while the unscaled time keeps the full
    // value.
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.5f);
    Time::SetTimeScale(0.5f);
    engine.Step(0.02f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.01f);
    // Time adds up the capped and scaled steps: 0.1 + 0.02 * 0.5 = 0.11.
    EXPECT_NEAR(Time::time(), 0.11f, 1e-6f);
    EXPECT_EQ(Time::frameCount(), 2u);
    // A step that is not a number counts as no time at all, so it cannot spread into the clock.
    engine.Step(std::nanf(""));
    EXPECT_EQ(Time::deltaTime(), 0.0f);
}

TEST(Ref, ReadsNullOnceTheTargetIsDestroyedAtTheEndOfTheFrame) {
    Engine engine;
    GameObject* o = GameObject::Create("o");
    GameObject* child = GameObject::Create("child");
    child->transform().SetParent(&o->transform());
    Ref<GameObject> ro = o;
    Ref<Recorder> rc = child->AddComponent<Recorder>();
    // Copies are tracked on their own: this one must read null too, not only the Ref it was made
    // from.
    Ref<Recorder> copy = rc;
    Destroy(o);
    EXPECT_TRUE(ro);  // still there until the frame ends
    engine.Step(0.02f);
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rc);
    EXPECT_EQ(copy.get(), nullptr);
    // Destroying the parent took the child with it, so neither object is left.
    EXPECT_EQ(engine.objectCount(), 0u);

    // Destroying a component alone leaves its object.
    GameObject* p = GameObject::Create("p");
    Ref<Recorder> r2 = p->AddComponent<Recorder>();
    Destroy(r2.get());
    engine.Step(0.02f);
    EXPECT_FALSE(r2);
    EXPECT_EQ(p->GetComponent<Recorder>(), nullptr);

    // A child queued together with its parent is freed once.
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    b->transform().SetParent(&a->transform());
    // The child is reached twice, once through its own entry and once through its parent's.
    Destroy(b);
    Destroy(a);
    engine.Step(0.02f);
    // Only p remains, the object that lost just its component above.
    EXPECT_EQ(engine.objectCount(), 1u);
}

TEST(Objects, FindByTagAndHierarchyLookups) {
    Engine engine;
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child");
    child->tag = "Player";
    child->transform().SetParent(&root->transform());
    child->AddComponent<Recorder>();
    EXPECT_EQ(GameObject::FindWithTag("Player"), child);
    EXPECT_NE(root->GetComponentInChildren<Recorder>(), nullptr);
    // The search begins at the object itself, so it finds the child's own transform and not the
    // root's.
    EXPECT_EQ(child->GetComponentInParent<Transform>(), &child->transform());
    EXPECT_EQ(root->transform().Find("child"), &child->transform());
    root->SetActive(false);
    // The child's own active flag is still set. It is hidden because its parent is inactive.
    EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    // Passing true includes inactive objects in the search.
    EXPECT_NE(root->GetComponentInChildren<Recorder>(true), nullptr);
}

TEST(Transform, WorldPoseAndReparenting) {
    Engine engine;
    GameObject* parent = GameObject::Create("parent");
    parent->transform().localPosition = {10, 0, 0};
    parent->transform().SetLocalEulerAngles({0, 90, 0});
    GameObject* child = GameObject::Create("child");
    // With false the local pose is kept as it is, and the world pose follows from the new parent.
    child->transform().SetParent(&parent->transform(), false);
    child->transform().localPosition = {0, 0, 1};
    const Vector3 p = child->transform().position();
    // The parent's yaw of 90 turns the child's local +z into world +x, so (0, 0, 1) lands at 10 +
    // 1 = 11 on x and 0 on z.
    EXPECT_NEAR(p.x, 11.0f, 1e-5f);
    EXPECT_NEAR(p.z, 0.0f, 1e-5f);
    // Keeping the world pose across a re-parent.
    child->transform().SetParent(nullptr, true);
    EXPECT_NEAR(child->transform().localPosition.x, 11.0f, 1e-5f);
    EXPECT_NEAR(child->transform().localEulerAngles().y, 90.0f, 1e-3f);
    child->transform().SetParent(&parent->transform(), true);
    // Going back under the parent undoes the conversion: world x 11 becomes local z 1 again.
    EXPECT_NEAR(child->transform().localPosition.z, 1.0f, 1e-5f);
    // A parent cannot become its child's child.
    parent->transform().SetParent(&child->transform());
    EXPECT_EQ(parent->transform().parent(), nullptr);
}

TEST(Transform, AnglesSetAsEulerReadBackExactly) {
    Engine engine;
    Transform& t = GameObject::Create("leaf")->transform();
    struct Case {
        Vector3 set;
        Vector3 read;
    };
    // Angles read back within 0 up to but not including 360, so -90 gives 270 and -10 gives 350.
    // Adding 360 to -1e-6 rounds to exactly 360 in a float, which has to read as 0.
    const Case cases[] = {{{0, 90, 0}, {0, 90, 0}},   {{0, -90, 0}, {0, 270, 0}}, {{0, 360, 0}, {0, 0, 0}},
                          {{-10, 15, 0}, {350, 15, 0}}, {{0, 345, 0}, {0, 345, 0}}, {{0, -1e-6f, 0}, {0, 0, 0}}};
    for (const Case& c : cases) {
        t.SetLocalEulerAngles(c.set);
        // Compared with no tolerance, unlike the converted angles below.
        EXPECT_EQ(t.localEulerAngles(), c.read);
    }
    // A rotation set any other way reads back by conversion.
    t.localRotation = Quaternion::AngleAxis(30, Vector3::up());
    EXPECT_NEAR(t.localEulerAngles().y, 30.0f, 1e-3f);
    t.SetLocalEulerAngles({0, 90, 0});
    // Turns on from the angles just set: 90 + 10 = 100.
    t.Rotate({0, 10, 0});
    EXPECT_NEAR(t.localEulerAngles().y, 100.0f, 1e-3f);
}

TEST(Prefab, ComponentsSeeTheirValuesBeforeAwakeAndInactiveTemplatesWait) {
    Engine engine;
    g_log.clear();
    Prefab prefab;
    prefab.name = "thing";
    prefab.position = {1, 2, 3};
    // The labels set here already appear in the Awake entries, so activation waits until the whole
    // build function has returned. The root then awakes before its child.
    prefab.build = [](GameObject& root) {
        root.AddComponent<Recorder>()->label = "built";
        GameObject* child = GameObject::Create("part");
        child->transform().SetParent(&root.transform(), false);
        child->AddComponent<Recorder>()->label = "part";
    };
    GameObject* a = Instantiate(prefab);
    EXPECT_EQ(Take(), (Log{"built.Awake", "built.OnEnable", "part.Awake", "part.OnEnable"}));
    EXPECT_EQ(a->transform().position(), Vector3(1, 2, 3));
    // An inactive prefab is still built in full, but none of its components awake until the new
    // object is activated.
    prefab.active = false;
    GameObject* b = Instantiate(prefab, {5, 0, 0}, Quaternion::identity());
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(b->activeSelf());
    b->SetActive(true);
    EXPECT_EQ(Take(), (Log{"built.Awake", "built.OnEnable", "part.Awake", "part.OnEnable"}));
}
