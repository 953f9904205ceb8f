// Every order on every door of the test house ends or aborts with nobody stuck: each door in each
// state (closed, locked, half open, open, swinging) by each method, with and without the
// flashbang, from either side, by both officers or either alone, in a fresh scene each time. One
// door per test, so ctest spreads the doors over the cores (see tests/CMakeLists.txt). The house
// is built once per test; each case runs in a child process on a copy of it (RunForked), so it
// starts from the scene exactly as built, and leaves nothing behind for the next.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "suspects/MyExplosion.h"
#include "platform/nav/Navigation.h"
#include "support/ForkedCase.h"

namespace {

using platform::GameObject;
using platform::Vector3;

constexpr float kDt = 1.0f / 30.0f;
constexpr int kDoors = 17;

enum class State { Closed, Locked, HalfOpen, Open, Swinging };
enum class Method { Open, Kick, Shotgun };

// How long an order may take: the officers' longest path at the slowest walk, plus the times
// of what the order does on the way and at the door, each at its longest (docs/squad.md): the
// voices, the clips, the swings, the waits, the throw and the flashbang's fuse.
constexpr float kVoices = 2 * 1.6f;                     // the order and the reply, longest sets
constexpr float kDoorClip = 1.4f, kKickClip = 0.9f;
constexpr float kShotgunSwap = 0.5f + 0.7f + 0.55f;     // unequip, shoot, equip
constexpr float kSwing = 1.0f + AIManager::kOpenIncrementDelay;
constexpr float kInside = 1.2f + 0.4f + AIManager::kSecondEntryDelay + 0.25f;  // timeAfterGetIn, warning, second man, switch
constexpr float kThrowAndFuse = 1.2f + 2.0f;
constexpr float kLockedLine = 1.6f;
// A door opened on the way: the door clip, the swing, the squad's pause after it.
constexpr float kDoorOnTheWay = kDoorClip + 1.0f + AIManager::kResumeDelay;
// Turning to face the points and doors (120 degrees a second), a stuck officer's 1.5 s of
// shouldering through, the frame steps and blends.
constexpr float kSlack = 6.0f;

float OrderTime(State state, Method method, bool nade) {
    float t = kVoices + kSwing + kInside + kSlack;
    if (nade) t += kThrowAndFuse;
    if (state == State::Swinging) t += 1.0f;
    if (method == Method::Open) t += kDoorClip;
    if (method == Method::Kick) t += kKickClip;
    if (method == Method::Shotgun) t += kShotgunSwap;
    // The open order at a locked door: the door clip and the locked line, then a kick.
    if (method == Method::Open && state == State::Locked) t += kDoorClip + kLockedLine + kVoices + kKickClip + kSwing;
    return t;
}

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
    // Doors other than `target` that are no longer closed: opened on the way.
    int OpenedOnTheWay(const DoorMain* target, const std::vector<bool>& closedAtStart) const {
        int n = 0;
        for (size_t i = 0; i < doors.size(); ++i)
            if (doors[i] != target && closedAtStart[i] && !doors[i]->closed) ++n;
        return n;
    }
    std::vector<bool> ClosedDoors() const {
        std::vector<bool> closed;
        for (const DoorMain* d : doors) closed.push_back(d->closed);
        return closed;
    }
};

// The longest path either officer plans from where he stands to any stack-up or entry point of
// the door, on both sides. Run on a copy of the house: planning moves nothing, but it leaves
// paths behind.
float LongestPath(House& h, DoorMain& door) {
    float longest = 0.0f;
    const EntryController& entry = h.Entry(door);
    platform::Navigation& nav = platform::Navigation::Of(h.engine);
    for (const platform::Ref<GameObject>& swat : h.manager->swats) {
        platform::NavMeshAgent* agent = swat ? swat->GetComponent<platform::NavMeshAgent>() : nullptr;
        if (!agent) continue;
        for (const PositionHolder* holder : {entry.positionHolder1.get(), entry.positionHolder2.get()})
            for (const auto* point : {&holder->aPosition, &holder->bPosition, &holder->cPosition, &holder->dPosition,
                                      &holder->a1Position, &holder->b1Position}) {
                if (!point->get()) continue;
                agent->SetDestination(point->get()->position());
                nav.PlanPath(*agent);
                EXPECT_EQ(agent->pathStatus(), platform::NavPathStatus::Complete) << swat->name << " to a point of the door";
                longest = std::max(longest, agent->remainingDistance());
            }
    }
    return longest;
}

// The flashbangs thrown so far and where each burst; polled every frame once the first is thrown.
struct Bursts {
    std::vector<platform::Ref<MyExplosion>> thrown;
    std::vector<bool> burst;
    std::vector<Vector3> at;
    int seenBangs = -1;

    void Watch(House& h) {
        if (seenBangs < 0) seenBangs = h.manager->noOfBangs;
        if (h.manager->noOfBangs != seenBangs) {
            seenBangs = h.manager->noOfBangs;
            for (const auto& object : h.engine.objects())
                if (MyExplosion* e = object->GetComponent<MyExplosion>())
                    if (std::find(thrown.begin(), thrown.end(), e) == thrown.end()) {
                        thrown.emplace_back(e);
                        burst.push_back(false);
                        at.push_back({});
                    }
        }
        for (size_t i = 0; i < thrown.size(); ++i)
            if (MyExplosion* e = thrown[i].get(); e && !e->doOnce && !burst[i]) {
                burst[i] = true;
                at[i] = e->transform().position();
            }
    }
    bool AllBurst() const { return std::find(burst.begin(), burst.end(), false) == burst.end(); }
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
bool RunToEnd(House& h, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
        h.Frames(1);
        if (h.manager->clearOrderCompleted) return true;
    }
    return false;
}

bool RunToStep(House& h, int step, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
        if (h.manager->clearOrderCount == step && !h.manager->clearOrderCompleted) return true;
        h.Frames(1);
    }
    return false;
}

void Aim(AIManager& m, const EntryController& entry, DoorMain& door, bool positive) {
    m.entryController = const_cast<EntryController*>(&entry);
    m.door = &door;
    m.positionHolder = positive ? entry.positionHolder2 : entry.positionHolder1;
}

class DoorMatrix : public ::testing::TestWithParam<int> {};

TEST_P(DoorMatrix, EveryOrderOnThisDoorEndsWithTheSquadInside) {
    const int index = GetParam();
    House h;
    ASSERT_TRUE(h.built) << h.error;
    ASSERT_EQ(h.doors.size(), static_cast<size_t>(kDoors));
    float path = 0.0f;
    ASSERT_TRUE(testsupport::RunForked([&] { return LongestPath(h, *h.doors[static_cast<size_t>(index)]); }, &path));
    ASSERT_GT(path, 0.0f);
    const float walk = path / SwatAI::kMinSpeed;
    for (const State state : {State::Closed, State::Locked, State::HalfOpen, State::Open, State::Swinging})
        for (const Method method : {Method::Open, Method::Kick, Method::Shotgun})
            for (const bool nade : {false, true})
                for (const bool positive : {false, true})
                    for (const int alone : {-1, 0, 1}) {
                        SCOPED_TRACE(testing::Message() << "door " << index << " state " << static_cast<int>(state)
                                                        << " method " << static_cast<int>(method) << " nade " << nade
                                                        << " positive " << positive << " alone " << alone);
                        testsupport::RunForked([&] {
                            AIManager& m = *h.manager;
                            DoorMain& door = *h.doors[static_cast<size_t>(index)];
                            if (alone >= 0) {
                                m.swats[static_cast<size_t>(1 - alone)]->GetComponent<SwatAI>()->TakeDamage(1000.0f);
                                h.Frames(2);
                            }
                            Aim(m, h.Entry(door), door, positive);
                            SetState(door, state);
                            const std::vector<bool> closedAtStart = h.ClosedDoors();
                            Order(m, method, nade);
                            Bursts bursts;
                            const float bound = walk + OrderTime(state, method, nade);
                            bool ended = false;
                            float elapsed = 0.0f;
                            // The order, and any flashbang it threw, within the bound (which
                            // grows by each door the squad opens on its way).
                            while (!(ended && bursts.AllBurst()) &&
                                   elapsed < bound + kDoorOnTheWay * static_cast<float>(h.OpenedOnTheWay(&door, closedAtStart))) {
                                h.Frames(1);
                                elapsed += kDt;
                                bursts.Watch(h);
                                ended = ended || m.clearOrderCompleted;
                                // The open order at a locked door waits with the locked line; then a
                                // breach choice ends it.
                                if (!ended && method == Method::Open && m.clearOrderCount == 1 && m.checkedDoor &&
                                    door.isLocked) {
                                    m.BreachClearTrue();
                                    m.KickOpenTrue();
                                }
                            }
                            ASSERT_TRUE(ended) << "stuck at step " << m.clearOrderCount << " after " << elapsed << " s";
                            EXPECT_TRUE(door.opened);
                            for (int o = 0; o < 2; ++o) {
                                SwatAI* officer = o == 0 ? m.swat0.get() : m.swat1.get();
                                if (!officer) continue;
                                EXPECT_TRUE(officer->arEquipped);
                                EXPECT_NE(door.plane.GetSide(officer->transform().position()), positive)
                                    << "officer " << o << " past the door";
                            }
                            // A flashbang order throws, and the bang goes off in the room being cleared.
                            if (nade) {
                                EXPECT_FALSE(bursts.thrown.empty()) << "no flashbang thrown";
                                EXPECT_TRUE(bursts.AllBurst()) << "a flashbang not burst within the bound";
                                for (size_t i = 0; i < bursts.at.size(); ++i) {
                                    if (!bursts.burst[i]) continue;
                                    EXPECT_NE(door.plane.GetSide(bursts.at[i]), positive) << "flashbang burst past the door";
                                }
                            }
                            // Then a follow order brings them to the player, back along the way they came.
                            m.FollowPlayerOnClick();
                            auto near = [&] {
                                for (SwatAI* officer : {m.swat0.get(), m.swat1.get()})
                                    if (officer && Flat(officer->transform().position(), m.player->position()) > 3.6f) return false;
                                return true;
                            };
                            const float back = walk + kSlack;
                            for (int i = 0; i < static_cast<int>(back / kDt) && !near(); ++i) h.Frames(1);
                            EXPECT_TRUE(near()) << "the follow order brings both to the player";
                        });
                    }
}

// At each step: an abort (a target seen), then a new order once it is forgotten, ends; a death
// leaves the survivor to finish.
TEST_P(DoorMatrix, AnAbortOrADeathAtEachStepLeavesNobodyStuck) {
    const int index = GetParam();
    House h;
    ASSERT_TRUE(h.built) << h.error;
    float path = 0.0f;
    ASSERT_TRUE(testsupport::RunForked([&] { return LongestPath(h, *h.doors[static_cast<size_t>(index)]); }, &path));
    for (const bool nade : {false, true})
        for (int step = 0; step <= (nade ? 4 : 3); ++step)
            for (const int event : {0, 1, 2}) {  // abort, officer 0 dies, officer 1 dies
                SCOPED_TRACE(testing::Message() << "door " << index << " step " << step << " nade " << nade << " event " << event);
                testsupport::RunForked([&] {
                    AIManager& m = *h.manager;
                    DoorMain& door = *h.doors[static_cast<size_t>(index)];
                    Aim(m, h.Entry(door), door, false);
                    const std::vector<bool> closedAtStart = h.ClosedDoors();
                    // The whole order's bound to reach the step; a new order or the survivor's
                    // finish within one more.
                    const float bound = path / SwatAI::kMinSpeed + OrderTime(State::Closed, Method::Kick, nade);
                    Order(m, Method::Kick, nade);
                    ASSERT_TRUE(RunToStep(h, step, bound + kDoorOnTheWay * kDoors));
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
                    ASSERT_TRUE(RunToEnd(h, bound + kDoorOnTheWay * static_cast<float>(h.OpenedOnTheWay(&door, closedAtStart))))
                        << "stuck at step " << m.clearOrderCount;
                    EXPECT_TRUE(door.opened);
                });
            }
}

INSTANTIATE_TEST_SUITE_P(Doors, DoorMatrix, ::testing::Range(0, kDoors));

}  // namespace
