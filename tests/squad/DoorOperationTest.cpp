#include <gtest/gtest.h>

#include "SquadRig.h"

using namespace squad_test;

namespace {

enum class Method { Open, Kick, Shotgun };

const char* Name(Method m) { return m == Method::Open ? "open" : m == Method::Kick ? "kick" : "shotgun"; }

// The buttons as the boxes call them: a breach button calls BreachClearTrue, then its method.
void Order(AIManager& m, Method method, bool withNade) {
    if (method == Method::Open) {
        m.OpenEntranceInteraction();
    } else {
        m.BreachEntranceInteraction();
        m.BreachClearTrue();
        if (method == Method::Kick)
            m.KickOpenTrue();
        else
            m.ShotgunOpenTrue();
    }
    if (withNade)
        m.OpenAndClearWithNade();
    else
        m.OpenDoorAndClear();
}

float Flat(Vector3 a, Vector3 b) { return Vector3::Distance({a.x, 0.0f, a.z}, {b.x, 0.0f, b.z}); }

struct Case {
    Method method;
    bool nade;
    bool officer0;
    bool officer1;
    bool positive;
};

}  // namespace

// Every method, with and without the flashbang, from either side, by both officers or either
// alone: the operation ends within its bound with the door open into the far room, the officers
// at their entry points with rifles in hand, any flashbang thrown past the door; then a follow
// order moves them.
TEST(DoorOperation, EveryOrderEndsWithTheSquadInsideTheFarRoom) {
    std::vector<Case> cases;
    for (const Method method : {Method::Open, Method::Kick, Method::Shotgun})
        for (const bool nade : {false, true})
            for (const auto& [o0, o1] : {std::pair{true, true}, std::pair{true, false}, std::pair{false, true}})
                for (const bool positive : {false, true}) cases.push_back({method, nade, o0, o1, positive});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << Name(c.method) << (c.nade ? " with flashbang" : "") << " officers "
                                        << c.officer0 << c.officer1 << (c.positive ? " from the positive side" : ""));
        SquadWorld::Options options;
        options.bothOfficers[0] = c.officer0;
        options.bothOfficers[1] = c.officer1;
        SquadWorld w(options);
        if (c.positive)
            for (Officer& o : w.officers)
                if (o.agent) {
                    o.agent->Warp(o.root->transform().position() + Vector3{12.0f, 0.0f, 0.0f});
                }
        w.Frames(2);
        w.AimAtDoor(c.positive);
        for (Officer& o : w.officers)
            if (o.ai) {
                o.ai->positive = c.positive;
            }
        Order(*w.manager, c.method, c.nade);
        ASSERT_FALSE(w.manager->clearOrderCompleted);
        const int frames = w.RunOperation(40.0f);
        ASSERT_GE(frames, 0) << "the operation never ended: step " << w.manager->clearOrderCount;
        EXPECT_TRUE(w.door->opened);
        EXPECT_FALSE(w.manager->executingOperation);
        EXPECT_FALSE(w.manager->breachClear || w.manager->kickOpen || w.manager->shotgunOpen || w.manager->clearWithNade);
        EXPECT_FALSE(w.manager->isBreaching);
        const PositionHolder& far = c.positive ? *w.negativeSide : *w.positiveSide;
        for (int i = 0; i < 2; ++i) {
            const Officer& o = w.officers[i];
            if (!o.ai) continue;
            const bool both = c.officer0 && c.officer1;
            const Transform& point = (i == 0) == both ? *far.dPosition : *far.cPosition;
            EXPECT_LE(Flat(o.root->transform().position(), point.position()), 1.6f) << "officer " << i;
            EXPECT_TRUE(o.ai->arEquipped) << "officer " << i;
            // Past the door: on the far room's side of its plane.
            EXPECT_NE(w.door->plane.GetSide(o.root->transform().position()), c.positive) << "officer " << i;
        }
        EXPECT_EQ(w.manager->noOfBangs, c.nade ? 2 : 3);
        w.manager->FollowPlayerOnClick();
        w.Frames(32 * 4);
        for (const Officer& o : w.officers) {
            if (!o.ai) continue;
            EXPECT_LT(Flat(o.root->transform().position(), w.playerObject->transform().position()), 5.0f);
        }
    }
}
