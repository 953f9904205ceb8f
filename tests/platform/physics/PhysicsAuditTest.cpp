#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsTestSupport.h"

using namespace platform;
using namespace physics_test;

namespace {

class EnterLog : public Component {
public:
    std::vector<std::string> entered;
    void OnTriggerEnter(Collider& other) override { entered.push_back(other.gameObject().name); }
};

// A destroyed collider must take its pairs with it: a collider made later (often at the same
// address) in the same place is a new arrival and must be heard, and nothing may reach the
// destroyed one afterwards.
TEST(TriggerPairs, DestroyedCollidersEndTheirPairsAndNewcomersInTheSamePlaceEnterAfresh) {
    Engine engine;
    GameObject* volume = Box("volume", {0, 0, 0}, {2, 2, 2}, 0, true);
    auto* heard = volume->AddComponent<EnterLog>();

    for (int round = 1; round <= 4; ++round) {
        SCOPED_TRACE(round);
        GameObject* crate = Box("crate", {0.3f, 0, 0}, Vector3::one());
        auto* felt = crate->AddComponent<EnterLog>();
        engine.Step(kDt);
        ASSERT_EQ(heard->entered.size(), static_cast<size_t>(round));
        EXPECT_EQ(felt->entered, std::vector<std::string>{"volume"});
        Destroy(crate);  // still inside the volume, still active
        engine.Step(kDt);
        engine.Step(kDt);
        EXPECT_EQ(heard->entered.size(), static_cast<size_t>(round)) << "a destroyed collider leaves no event";
    }

    // Only the collider goes; its object stays where it is, and a new collider on it enters again.
    GameObject* crate = Box("crate", {0.3f, 0, 0}, Vector3::one());
    engine.Step(kDt);
    ASSERT_EQ(heard->entered.size(), 5u);
    Destroy(crate->GetComponent<BoxCollider>());
    engine.Step(kDt);
    engine.Step(kDt);
    EXPECT_EQ(heard->entered.size(), 5u);
    crate->AddComponent<SphereCollider>()->radius = 0.4f;
    engine.Step(kDt);
    EXPECT_EQ(heard->entered.size(), 6u);

    // The trigger itself destroyed while something is inside: the other side hears nothing more.
    auto* inside = crate->AddComponent<EnterLog>();
    Destroy(volume);
    engine.Step(kDt);
    engine.Step(kDt);
    EXPECT_TRUE(inside->entered.empty());
    Box("volume2", {0, 0, 0}, {2, 2, 2}, 0, true);
    engine.Step(kDt);
    EXPECT_EQ(inside->entered, std::vector<std::string>{"volume2"});
}

}  // namespace
