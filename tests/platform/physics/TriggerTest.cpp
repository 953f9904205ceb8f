#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsTestSupport.h"
#include "platform/physics/PhysicsWorld.h"

using namespace platform;
using namespace physics_test;

namespace {

// Records every trigger enter its object receives.
class Listener : public Component {
public:
    std::vector<std::string> entered;
    void OnTriggerEnter(Collider& other) override { entered.push_back(other.gameObject().name); }
};

// The gunshot volume: grows for one shot in Update, shrinks by a delayed call 0.025 s later.
class ShotVolume : public Component {
public:
    PLATFORM_MESSAGES
    bool fire = false;
    void Update() override {
        if (!fire) return;
        fire = false;
        GetComponent<BoxCollider>()->size = {12, 1, 12};
        Invoke("Shrink", 0.025f);
    }
    void Shrink() { GetComponent<BoxCollider>()->size = {0, 1, 0}; }
};

const platform::MessageTable& ShotVolume::Messages() {
    static const platform::MessageTable t = platform::MessageTable(nullptr).Add("Shrink", &ShotVolume::Shrink);
    return t;
}

// Turns off another collider when its object is entered.
class Disabler : public Component {
public:
    Collider* victim = nullptr;
    void OnTriggerEnter(Collider&) override {
        if (victim) victim->SetEnabled(false);
    }
};

// A pair whose colliders stand still is not tested again, whether it touches or only its boxes
// overlap; a move by any route (the transform, a parent, the mover) is seen by the next step.
TEST(Triggers, StillPairsAreNotTestedAgainAndEveryKindOfMoveIsSeen) {
    Engine engine;
    GameObject* door = Box("door", {0, 1.1f, 0}, {2, 2, 2}, 0, true);  // clear of the floor
    auto* heard = door->AddComponent<Listener>();
    Box("wall", {1.4f, 1, 0}, {1, 2, 2});  // touches
    GameObject* post = Box("post", {1.65f, 1, 1.65f}, {1, 2, 1});
    post->transform().SetRotation(Quaternion::Euler(0, 45, 0));  // its box overlaps, its shape does not
    GameObject* cart = GameObject::Create("cart");
    cart->transform().SetPosition({6, 0, 0});
    GameObject* crate = Box("crate", {6, 1, 0}, {1, 1, 1});
    crate->transform().SetParent(&cart->transform(), true);
    GameObject* player = GameObject::Create("player");
    auto* mover = player->AddComponent<CharacterController>();
    mover->height = 1.8f;
    mover->radius = 0.4f;
    mover->center = {0, 0.9f, 0};
    player->transform().SetPosition({0, 0.05f, -4});
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    PhysicsWorld& world = *PhysicsWorld::Current();

    for (int i = 0; i < 3; ++i) engine.Step(kDt);
    EXPECT_EQ(heard->entered, std::vector<std::string>{"wall"});
    const uint64_t saved = world.pairTestsSaved();
    for (int i = 0; i < 5; ++i) engine.Step(kDt);
    EXPECT_EQ(world.pairTestsSaved() - saved, 5u * 2u);  // door with wall and with post, every step

    post->transform().SetPosition({1.3f, 1, 1.3f});
    engine.Step(kDt);
    cart->transform().SetPosition({1, 0, 0});
    engine.Step(kDt);
    for (int i = 0; i < 90 && heard->entered.size() < 4; ++i) {
        mover->Move({0, -0.1f, 0.05f});
        engine.Step(kDt);
    }
    EXPECT_EQ(heard->entered, (std::vector<std::string>{"wall", "post", "crate", "player"}));
}

TEST(Triggers, AVolumeLargeForOneFrameIsSeenByTheNextStep) {
    for (float dt : {1.0f / 60.0f, 1.0f / 30.0f, 0.1f}) {
        Engine engine;
        GameObject* player = Box("audioCollider", {0, 1, 0}, {0, 1, 0}, 0, true);
        auto* shot = player->AddComponent<ShotVolume>();
        GameObject* suspect = Box("suspect", {4, 1, 0}, {0.6f, 1.8f, 0.6f});
        auto* ear = suspect->AddComponent<Listener>();
        auto* mouth = player->AddComponent<Listener>();
        for (int i = 0; i < 3; ++i) engine.Step(dt);
        EXPECT_TRUE(ear->entered.empty());

        shot->fire = true;
        engine.Step(dt);  // Update grows the box after this frame's physics
        EXPECT_TRUE(ear->entered.empty());
        engine.Step(dt);  // the next step sees it, whatever the delayed call did since
        ASSERT_EQ(ear->entered.size(), 1u) << "dt " << dt;
        EXPECT_EQ(ear->entered[0], "audioCollider");
        ASSERT_EQ(mouth->entered.size(), 1u) << "both objects hear of the pair";
        EXPECT_EQ(mouth->entered[0], "suspect");
        for (int i = 0; i < 10; ++i) engine.Step(dt);
        EXPECT_EQ(ear->entered.size(), 1u) << "one shot, one enter";

        shot->fire = true;
        engine.Step(dt);
        engine.Step(dt);
        EXPECT_EQ(ear->entered.size(), 2u) << "the next shot enters again";
    }
}

// Shrunk to nothing, the volume keeps its place in the broadphase (growing again at every round
// costs no new proxy) but takes part in nothing: no query finds it and no trigger pairs with it,
// and each time it grows a trigger inside it enters again.
TEST(Triggers, AnEmptyVolumeTakesPartInNothingAndEntersAgainWhenItGrows) {
    Engine engine;
    GameObject* volume = Box("audioCollider", {0, 1, 0}, {0, 1, 0}, 0, true);
    auto* shot = volume->AddComponent<ShotVolume>();
    GameObject* capsule = Box("enemy", {4, 1, 0}, {0.6f, 1.8f, 0.6f}, 0, true);  // a trigger too
    auto* ear = capsule->AddComponent<Listener>();
    auto* box = volume->GetComponent<BoxCollider>();
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        shot->fire = true;
        engine.Step(1.0f / 60.0f);
        engine.Step(1.0f / 60.0f);
        EXPECT_EQ(ear->entered.size(), static_cast<size_t>(round));
        for (int i = 0; i < 3; ++i) engine.Step(1.0f / 60.0f);  // shrunk again
        EXPECT_FALSE(box->inWorld());
        RaycastHit hit;
        EXPECT_FALSE(Physics::Raycast({-3, 1, -3}, {1, 0, 0}, hit, 2.0f, Physics::kAllLayers));
        Collider* found[4];
        EXPECT_EQ(Physics::OverlapSphere({-2, 1, -2}, 1.0f, found, Physics::kAllLayers), 0);
    }
}

TEST(Triggers, StayingInsideDoesNotEnterAgainButLeavingAndComingBackDoes) {
    Engine engine;
    GameObject* door = Box("positive", {0, 1, 0}, {2, 2, 2}, 0, true);
    auto* side = door->AddComponent<Listener>();
    GameObject* walker = GameObject::Create("walker");
    walker->transform().SetPosition({-5, 1, 0});
    walker->AddComponent<SphereCollider>()->radius = 0.4f;
    auto* body = walker->AddComponent<Listener>();
    const float xs[] = {-3, -1.2f, -0.5f, 0, 0.5f, 3, 0.8f, 4};
    std::vector<size_t> counts;
    for (float x : xs) {
        walker->transform().SetPosition({x, 1, 0});
        engine.Step(kDt);
        counts.push_back(body->entered.size());
    }
    EXPECT_EQ(counts, (std::vector<size_t>{0, 1, 1, 1, 1, 1, 2, 2}));
    EXPECT_EQ(side->entered.size(), 2u);
    EXPECT_EQ(body->entered.back(), "positive");
}

TEST(Triggers, DisabledCollidersEndTheirPairsWithoutEvents) {
    Engine engine;
    GameObject* volume = Box("volume", {0, 0, 0}, {2, 2, 2}, 0, true);
    auto* heard = volume->AddComponent<Listener>();
    GameObject* crate = Box("crate", {0.5f, 0, 0}, Vector3::one());
    auto* box = crate->GetComponent<BoxCollider>();
    box->SetEnabled(false);
    engine.Step(kDt);
    engine.Step(kDt);
    EXPECT_TRUE(heard->entered.empty()) << "a disabled collider touches nothing";
    box->SetEnabled(true);
    engine.Step(kDt);
    EXPECT_EQ(heard->entered.size(), 1u);
    box->SetEnabled(false);
    engine.Step(kDt);
    box->SetEnabled(true);
    engine.Step(kDt);
    EXPECT_EQ(heard->entered.size(), 2u) << "re-enabled is a new start";
    crate->SetActive(false);
    engine.Step(kDt);
    Destroy(crate);
    engine.Step(kDt);
    engine.Step(kDt);
    EXPECT_EQ(heard->entered.size(), 2u);
}

TEST(Triggers, AHandlerThatDisablesTheOtherColliderStopsItsEvent) {
    Engine engine;
    GameObject* first = Box("first", {0, 0, 0}, {2, 2, 2}, 0, true);
    GameObject* second = Box("second", {0.5f, 0, 0}, Vector3::one());
    // Whichever side hears first turns the other side's collider off.
    first->AddComponent<Disabler>()->victim = second->GetComponent<BoxCollider>();
    second->AddComponent<Disabler>()->victim = first->GetComponent<BoxCollider>();
    auto* a = first->AddComponent<Listener>();
    auto* b = second->AddComponent<Listener>();
    engine.Step(kDt);
    EXPECT_EQ(a->entered.size() + b->entered.size(), 1u);
    EXPECT_EQ(first->GetComponent<BoxCollider>()->inWorld(), a->entered.size() == 1u);
    EXPECT_EQ(second->GetComponent<BoxCollider>()->inWorld(), b->entered.size() == 1u);
}

TEST(Triggers, AChildColliderOfARigidBodyAlsoTellsTheBodysObject) {
    Engine engine;
    GameObject* officer = GameObject::Create("officer");
    officer->AddComponent<Rigidbody>()->isKinematic = true;
    auto* root = officer->AddComponent<Listener>();
    GameObject* leg = Box("leg", {0, 0.5f, 0}, {0.2f, 1, 0.2f});
    leg->transform().SetParent(&officer->transform());
    auto* part = leg->AddComponent<Listener>();
    GameObject* own = Box("own", {0, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, 0, true);
    own->transform().SetParent(&officer->transform());  // the body's own volume: no pair with its parts
    GameObject* zone = Box("negative", {0, 0.5f, 0.3f}, {1, 1, 1}, 0, true);
    auto* zoneEar = zone->AddComponent<Listener>();
    engine.Step(kDt);
    EXPECT_EQ(part->entered, (std::vector<std::string>{"negative"}));
    EXPECT_EQ(root->entered, (std::vector<std::string>{"negative", "negative"})) << "from the leg and from own";
    EXPECT_EQ(zoneEar->entered.size(), 2u);
}

// A door's leaf and its triggers keep still between swings and then move again: whether they
// step a little or jump, and whichever of the pair moved, each arrival enters on the next step,
// and a move that stays inside enters nothing.
TEST(Triggers, CollidersThatRestBetweenMovesStillEnter) {
    Engine engine;
    GameObject* side = Box("side", {0, 1, 0}, {1, 2, 1}, 0, true);
    auto* sideHeard = side->AddComponent<Listener>();
    Box("wall", {0, 1, 3}, {1, 2, 1});
    GameObject* leaf = Box("leaf", {-3, 1, 0}, {0.2f, 2, 1});
    GameObject* grip = Box("grip", {-3, 1, 3}, {0.2f, 0.2f, 0.2f}, 0, true);
    auto* gripHeard = grip->AddComponent<Listener>();
    // Steps of 0.4 up to just inside, a hair further, a jump out and a jump back in.
    const float xs[] = {-2.4f, -2.0f, -1.6f, -1.2f, -0.8f, -0.4f, -0.39f, 3.0f, 0.1f};
    std::vector<size_t> leafEntries, gripEntries;
    for (float x : xs) {
        leaf->transform().SetPosition({x, 1, 0});
        grip->transform().SetPosition({x, 1, 3});
        engine.Step(kDt);
        leafEntries.push_back(sideHeard->entered.size());
        gripEntries.push_back(gripHeard->entered.size());
        for (int rest = 0; rest < 4; ++rest) engine.Step(kDt);
    }
    const std::vector<size_t> expected{0, 0, 0, 0, 0, 1, 1, 1, 2};
    EXPECT_EQ(leafEntries, expected) << "a solid moving into a resting trigger";
    EXPECT_EQ(gripEntries, expected) << "a trigger moving into a resting solid";
    EXPECT_EQ(sideHeard->entered.back(), "leaf");
    EXPECT_EQ(gripHeard->entered.back(), "wall");
}

// Box against box, turned: one inside the other (either way round) enters, one a hair clear of
// a face or an edge does not, whichever of the two the pass takes first.
TEST(Triggers, TurnedBoxesEnterExactlyWhenTheyOverlap) {
    struct Case {
        const char* name;
        Vector3 size;
        Vector3 position;
        float yaw;
        bool enters;
    };
    // The volume is 2 x 2 x 2 at the origin.
    const Case cases[] = {
        {"small, inside", {0.2f, 0.2f, 0.2f}, {0.5f, 0, 0.3f}, 30, true},
        {"large, around", {6, 6, 6}, {1.5f, 0, 0}, 45, true},
        {"thin, across a face", {4, 0.1f, 0.1f}, {0, 0.5f, 1.02f}, 20, true},
        {"clear of a face", {0.2f, 0.2f, 0.2f}, {1.105f, 0, 0}, 0, false},
        {"clear of a face, large", {6, 6, 6}, {4.005f, 0, 0}, 0, false},
        {"clear of an edge", {0.2f, 0.2f, 0.2f}, {1.1f, 0, 1.1f}, 45, false},
        {"corner in", {0.2f, 0.2f, 0.2f}, {1.05f, 0, 1.05f}, 45, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool volumeFirst : {true, false}) {
            Engine engine;
            GameObject* volume = nullptr;
            if (volumeFirst) volume = Box("volume", {0, 0, 0}, {2, 2, 2}, 0, true);
            GameObject* crate = Box("crate", c.position, c.size);
            crate->transform().SetRotation(Quaternion::Euler(0, c.yaw, 0));
            if (!volumeFirst) volume = Box("volume", {0, 0, 0}, {2, 2, 2}, 0, true);
            auto* heard = volume->AddComponent<Listener>();
            engine.Step(kDt);
            EXPECT_EQ(heard->entered.size(), c.enters ? 1u : 0u) << (volumeFirst ? "volume first" : "crate first");
        }
    }
}

TEST(Triggers, TwoSolidsNeverMakeAPair) {
    Engine engine;
    GameObject* a = Box("a", {0, 0, 0}, Vector3::one());
    Box("b", {0.5f, 0, 0}, Vector3::one());
    auto* ear = a->AddComponent<Listener>();
    engine.Step(kDt);
    EXPECT_TRUE(ear->entered.empty());
}

// A destroyed collider must take its pairs with it: a collider made later (often at the same
// address) in the same place is a new arrival and must be heard, and nothing may reach the
// destroyed one afterwards.
TEST(Triggers, DestroyedCollidersEndTheirPairsAndNewcomersInTheSamePlaceEnterAfresh) {
    Engine engine;
    GameObject* volume = Box("volume", {0, 0, 0}, {2, 2, 2}, 0, true);
    auto* heard = volume->AddComponent<Listener>();

    for (int round = 1; round <= 4; ++round) {
        SCOPED_TRACE(round);
        GameObject* crate = Box("crate", {0.3f, 0, 0}, Vector3::one());
        auto* felt = crate->AddComponent<Listener>();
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
    auto* inside = crate->AddComponent<Listener>();
    Destroy(volume);
    engine.Step(kDt);
    engine.Step(kDt);
    EXPECT_TRUE(inside->entered.empty());
    Box("volume2", {0, 0, 0}, {2, 2, 2}, 0, true);
    engine.Step(kDt);
    EXPECT_EQ(inside->entered, std::vector<std::string>{"volume2"});
}

}  // namespace

// Unrotated boxes and a capsule with boxes inside or beside it (a character's volume and its
// parts): entered exactly when they overlap, a hair either side of contact and well clear of it.
TEST(Triggers, UnrotatedBoxesAndCapsulesEnterExactlyAtContact) {
    struct Case {
        const char* name;
        bool capsule;  // the volume: a 2 m box at the origin, or an upright capsule 0.5 m round, 2 m tall
        Vector3 position;  // of a 0.2 m crate
        bool enters;
    };
    const Case cases[] = {
        {"box: well inside", false, {0.3f, -0.2f, 0.1f}, true},
        {"box: 2 mm into a face", false, {1.098f, 0, 0}, true},
        {"box: half a millimetre into a face", false, {0, 1.0995f, 0}, true},
        {"box: half a millimetre clear of a face", false, {0, 0, -1.1005f}, false},
        {"box: 2 mm clear of a face", false, {1.102f, 0, 0}, false},
        {"box: 2 mm clear of an edge", false, {1.102f, 1.05f, 0}, false},
        {"capsule: part inside", true, {0.1f, 0.3f, 0}, true},
        {"capsule: half a millimetre into its side", true, {0.5995f, 0, 0}, true},
        {"capsule: 2 mm clear of its side", true, {0, 0, 0.602f}, false},
        {"capsule: well clear", true, {0.9f, 0.2f, 0}, false},
        {"capsule: into its top cap", true, {0, 1.05f, 0}, true},
        {"capsule: 2 mm clear of its top cap", true, {0, 1.102f, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        GameObject* volume = nullptr;
        if (c.capsule) {
            volume = GameObject::Create("volume");
            auto* shape = volume->AddComponent<CapsuleCollider>();
            shape->radius = 0.5f;
            shape->height = 2.0f;
            shape->isTrigger = true;
        } else {
            volume = Box("volume", {0, 0, 0}, {2, 2, 2}, 0, true);
        }
        Box("crate", c.position, {0.2f, 0.2f, 0.2f});
        auto* heard = volume->AddComponent<Listener>();
        engine.Step(kDt);
        EXPECT_EQ(heard->entered.size(), c.enters ? 1u : 0u);
    }
}
