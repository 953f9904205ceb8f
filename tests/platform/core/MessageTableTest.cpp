#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"

using namespace platform;

namespace {
std::vector<std::string> g_calls;

// A base behaviour with named operations, and a subclass whose table chains to the base's,
// adds one of its own and replaces one: animation events and delayed calls on a subclass must
// still reach what the base class offers.
class BaseActor : public Component {
public:
    PLATFORM_MESSAGES
    void Fire() { g_calls.push_back(gameObject().name + ":base.Fire"); }
    void Shared() { g_calls.push_back(gameObject().name + ":base.Shared"); }
};

class DerivedActor : public BaseActor {
public:
    PLATFORM_MESSAGES
    void Shared() { g_calls.push_back(gameObject().name + ":derived.Shared"); }
    void Aim(float amount) { g_calls.push_back(gameObject().name + ":derived.Aim " + std::to_string(amount)); }
};

// Answers only one of the names.
class Bystander : public Component {
public:
    PLATFORM_MESSAGES
    void Fire() { g_calls.push_back(gameObject().name + ":bystander.Fire"); }
};

// No table at all.
class Silent : public Component {};

const MessageTable& BaseActor::Messages() {
    static const MessageTable table = MessageTable().Add("Fire", &BaseActor::Fire).Add("Shared", &BaseActor::Shared);
    return table;
}

const MessageTable& DerivedActor::Messages() {
    static const MessageTable table =
        MessageTable(&BaseActor::Messages()).Add("Shared", &DerivedActor::Shared).Add("Aim", &DerivedActor::Aim);
    return table;
}

const MessageTable& Bystander::Messages() {
    static const MessageTable table = MessageTable().Add("Fire", &Bystander::Fire);
    return table;
}

std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(g_calls);
    return out;
}

TEST(MessageTable, SubclassTablesReachTheBaseAndTheirOwnEntryWins) {
    Engine engine;
    GameObject* o = GameObject::Create("o");
    auto* derived = o->AddComponent<DerivedActor>();
    engine.Step(0.0f);
    Take();

    struct Case {
        const char* name;
        MessageArg arg;
        bool found;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"Fire", MessageArg::None(), true, {"o:base.Fire"}},          // only the base has it
        {"Shared", MessageArg::None(), true, {"o:derived.Shared"}},   // the subclass's replaces the base's
        {"Aim", MessageArg::Int(2), true, {"o:derived.Aim 2.000000"}},  // an int event reaches a float operation
        {"Nope", MessageArg::None(), false, {}},
        {"fire", MessageArg::None(), false, {}},  // names compare exactly
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(derived->CallByName(c.name, c.arg), c.found);
        EXPECT_EQ(Take(), c.calls);
    }

    // Delayed calls find inherited names too.
    derived->Invoke("Fire", 0.01f);
    EXPECT_TRUE(derived->IsInvoking("Fire"));
    engine.Step(0.02f);
    EXPECT_EQ(Take(), std::vector<std::string>{"o:base.Fire"});
    EXPECT_FALSE(derived->IsInvoking());
}

TEST(MessageTable, SendMessageCallsEveryComponentThatHasTheNameInComponentOrder) {
    Engine engine;
    GameObject* o = GameObject::Create("o");
    o->AddComponent<DerivedActor>();
    o->AddComponent<Silent>();
    o->AddComponent<Bystander>();
    o->AddComponent<BaseActor>();
    GameObject* other = GameObject::Create("other");
    other->AddComponent<BaseActor>();
    engine.Step(0.0f);
    Take();

    EXPECT_EQ(o->SendMessage("Fire"), 3);
    EXPECT_EQ(Take(), (std::vector<std::string>{"o:base.Fire", "o:bystander.Fire", "o:base.Fire"}));
    EXPECT_EQ(o->SendMessage("Shared"), 2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"o:derived.Shared", "o:base.Shared"}));
    EXPECT_EQ(o->SendMessage("Missing"), 0);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(other->SendMessage("Fire"), 1);  // a message never leaves its object
    EXPECT_EQ(Take(), std::vector<std::string>{"other:base.Fire"});
}

}  // namespace
