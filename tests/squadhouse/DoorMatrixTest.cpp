// Every order on every door of the test house ends or aborts with nobody stuck: each door in each
// state (closed, locked, half open, open, swinging) by each method, with and without the
// flashbang, from either side, by both officers or either alone, in a fresh scene each time. One
// door per test, so ctest spreads the doors over the cores (see tests/CMakeLists.txt).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/SceneTable.h"
#include "foundation/Tags.h"
#include "interaction/DoorMain.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/input/InputService.h"
#include "perception/SwatAITargetingSystem.h"
#include "platform/nav/NavMeshAgent.h"
#include "squad/AIManager.h"
#include "squad/EntryController.h"
#include "squad/PositionHolder.h"
#include "squad/SwatAI.h"

namespace {

using platform::GameObject;
using platform::Vector3;

constexpr float kDt = 1.0f / 30.0f;
constexpr int kDoors = 17;
// The longest way through the house at the slowest walk (1.5 m/s), the door, swap and throw
// clips, the swings and the wait after a flashbang, with room to spare.
constexpr float kBound = 60.0f;

enum class State { Closed, Locked, HalfOpen, Open, Swinging };
enum class Method { Open, Kick, Shotgun };

struct House {
    platform::Engine engine;
    std::string error;
    bool built = false;
    AIManager* manager = nullptr;
    std::vector<DoorMain*> doors;

    House() {
        platform::Random::InitState(11);
        content::SceneTable::RegisterAll(engine.scenes());
        built = engine.LoadSceneNow(content::SceneTable::kTestHouse, error);
        manager = AIManager::instance.get();
        std::vector<GameObject*> found;
        GameObject::FindGameObjectsWithTag(Tags::Enemy, found);
        // Nobody for the officers to see: the runs are about the doors.
        for (GameObject* suspect : found) platform::Destroy(suspect);
        if (manager)
            for (const platform::Ref<GameObject>& d : manager->doors)
                if (DoorMain* main = d ? d->GetComponent<DoorMain>() : nullptr) {
                    main->isLocked = false;
                    doors.push_back(main);
                }
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kDt);
    }
    const EntryController& Entry(DoorMain& door) const {
        return *door.transform().Find("frame/entrance")->gameObject().GetComponent<EntryController>();
    }
};

void SetState(DoorMain& door, State state) {
    door.isLocked = state == State::Locked;
    if (state == State::HalfOpen || state == State::Open) {
        const bool half = state == State::HalfOpen;
        door.door->SetLocalEulerAngles({0.0f, half ? door.halfYRot : door.fullYRot, 0.0f});
        door.closed = false;
        door.halfOpened = half;
        door.opened = !half;
    }
    if (state == State::Swinging) door.OpenInteractDoor();
}

void Order(AIManager& m, Method method, bool nade) {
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
    if (nade)
        m.OpenAndClearWithNade();
    else
        m.OpenDoorAndClear();
}

float Flat(Vector3 a, Vector3 b) { return Vector3::Distance({a.x, 0.0f, a.z}, {b.x, 0.0f, b.z}); }

// Runs until the operation is over or the bound passes.
bool RunToEnd(House& h, float seconds = kBound) {
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
        h.Frames(1);
        if (h.manager->clearOrderCompleted) return true;
    }
    return false;
}

bool RunToStep(House& h, int step) {
    for (int i = 0; i < static_cast<int>(kBound / kDt); ++i) {
        if (h.manager->clearOrderCount == step && !h.manager->clearOrderCompleted) return true;
        h.Frames(1);
    }
    return false;
}

class DoorMatrix : public ::testing::TestWithParam<int> {};

TEST_P(DoorMatrix, EveryOrderOnThisDoorEndsWithTheSquadInside) {
    const int index = GetParam();
    for (const State state : {State::Closed, State::Locked, State::HalfOpen, State::Open, State::Swinging})
        for (const Method method : {Method::Open, Method::Kick, Method::Shotgun})
            for (const bool nade : {false, true})
                for (const bool positive : {false, true})
                    for (const int alone : {-1, 0, 1}) {
                        SCOPED_TRACE(testing::Message() << "door " << index << " state " << static_cast<int>(state)
                                                        << " method " << static_cast<int>(method) << " nade " << nade
                                                        << " positive " << positive << " alone " << alone);
                        House h;
                        ASSERT_TRUE(h.built) << h.error;
                        ASSERT_EQ(h.doors.size(), static_cast<size_t>(kDoors));
                        AIManager& m = *h.manager;
                        DoorMain& door = *h.doors[static_cast<size_t>(index)];
                        if (alone >= 0) {
                            m.swats[static_cast<size_t>(1 - alone)]->GetComponent<SwatAI>()->TakeDamage(1000.0f);
                            h.Frames(2);
                        }
                        const EntryController& entry = h.Entry(door);
                        m.entryController = const_cast<EntryController*>(&entry);
                        m.door = &door;
                        m.positionHolder = positive ? entry.positionHolder2 : entry.positionHolder1;
                        SetState(door, state);
                        Order(m, method, nade);
                        bool ended = false;
                        for (int i = 0; i < static_cast<int>(kBound / kDt) && !ended; ++i) {
                            h.Frames(1);
                            ended = m.clearOrderCompleted;
                            // The open order at a locked door waits with the locked line; then a
                            // breach choice ends it.
                            if (!ended && method == Method::Open && m.clearOrderCount == 1 && m.checkedDoor &&
                                door.isLocked) {
                                m.BreachClearTrue();
                                m.KickOpenTrue();
                            }
                        }
                        ASSERT_TRUE(ended) << "stuck at step " << m.clearOrderCount;
                        EXPECT_TRUE(door.opened);
                        const PositionHolder& far = *m.positionHolder->Neighbour;
                        for (int o = 0; o < 2; ++o) {
                            SwatAI* officer = o == 0 ? m.swat0.get() : m.swat1.get();
                            if (!officer) continue;
                            EXPECT_TRUE(officer->arEquipped);
                            EXPECT_NE(door.plane.GetSide(officer->transform().position()), positive)
                                << "officer " << o << " past the door";
                            (void)far;
                        }
                        // Then a follow order brings them to the player.
                        m.FollowPlayerOnClick();
                        auto near = [&] {
                            for (SwatAI* officer : {m.swat0.get(), m.swat1.get()})
                                if (officer && Flat(officer->transform().position(), m.player->position()) > 3.6f) return false;
                            return true;
                        };
                        for (int i = 0; i < static_cast<int>(kBound / kDt) && !near(); ++i) h.Frames(1);
                        EXPECT_TRUE(near()) << "the follow order brings both to the player";
                    }
}

// At each step: an abort (a target seen), then a new order once it is forgotten, ends; a death
// leaves the survivor to finish.
TEST_P(DoorMatrix, AnAbortOrADeathAtEachStepLeavesNobodyStuck) {
    const int index = GetParam();
    for (const bool nade : {false, true})
        for (int step = 0; step <= (nade ? 4 : 3); ++step)
            for (const int event : {0, 1, 2}) {  // abort, officer 0 dies, officer 1 dies
                SCOPED_TRACE(testing::Message() << "door " << index << " step " << step << " nade " << nade << " event " << event);
                House h;
                ASSERT_TRUE(h.built) << h.error;
                AIManager& m = *h.manager;
                DoorMain& door = *h.doors[static_cast<size_t>(index)];
                const EntryController& entry = h.Entry(door);
                m.entryController = const_cast<EntryController*>(&entry);
                m.door = &door;
                m.positionHolder = entry.positionHolder1;
                Order(m, Method::Kick, nade);
                ASSERT_TRUE(RunToStep(h, step));
                if (event == 0) {
                    SwatAI& seer = *m.swat1;
                    GameObject* suspect = GameObject::Create("suspect");
                    seer.aITargetingSystem->memory().RefreshMemory(seer.gameObject(), *suspect);
                    seer.aITargetingSystem->EvaluateScore();
                    h.Frames(1);
                    EXPECT_TRUE(m.clearOrderCompleted);
                    seer.aITargetingSystem->memory().memories.clear();
                    seer.aITargetingSystem->bestMemory.reset();
                    Order(m, Method::Kick, nade);
                } else {
                    (event == 1 ? m.swat0 : m.swat1)->TakeDamage(1000.0f);
                }
                ASSERT_TRUE(RunToEnd(h)) << "stuck at step " << m.clearOrderCount;
                EXPECT_TRUE(door.opened);
            }
}

INSTANTIATE_TEST_SUITE_P(Doors, DoorMatrix, ::testing::Range(0, kDoors));

}  // namespace
