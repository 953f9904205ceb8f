/*
 * Checks how an Animator turns clip keys into bone rotations, blends layers and sends events.
 * MakeBody builds a small skeleton with a Counter and an Animator on its root and gives the
 * Animator the controller text in kPosed. The tests then set bools and layer weights, step the
 * engine a known number of frames, and read the bones or the Counter. A setting shows only after
 * the next step, and time comes from counted frames, so adding a step shifts the expected angles.
 * The last test leaves the engine out and checks the loader's errors.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/assets/AssetReader.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

using namespace platform;

namespace {

// A power of two, so frame counts give exact clip times: 4 frames are 0.25 s, 8 are 0.5 s and 16
// are one second.
constexpr float kDt = 1.0f / 16.0f;

class Counter : public Component {
public:
    PLATFORM_MESSAGES
    int shots = 0;
    int steps = 0;
    void Shoot() { ++shots; }
    void Step() { ++steps; }
};

// Ties the names used as "call" in the clips to the methods. The strings must match exactly, and
// the table is built once, on the first call.
const MessageTable& Counter::Messages() {
    static const MessageTable table = MessageTable().Add("Shoot", &Counter::Shoot).Add("Step", &Counter::Step);
    return table;
}

AssetError Read(const std::string& json, AnimatorController& out) {
    return AnimatorController::Read(AssetReader::FromString(json, "controllers/test.json"), out);
}

AnimatorControllerPtr FromText(const std::string& json) {
    auto c = std::make_shared<AnimatorController>();
    const AssetError error = Read(json, *c);
    // An ASSERT would not compile here, since it returns without a value; a bad text is therefore
    // reported and the test goes on.
    EXPECT_TRUE(error.ok()) << error.message;
    return c;
}

// Base: "Hold" keys the arm from 0 to 90 degrees of yaw over one second and stops there;
// "Loop" swings it 0 -> 80 over 0.5 s and loops. Upper: "Aim" holds the arm at 0 and
// fires at 0.25 s only while weighted in; "Rest" keys nothing. The head is only keyed by Aim.
const char* kPosed = R"({
  "parameters": {"loop": {"type": "bool"}, "aim": {"type": "bool"}},
  "layers": [
    {"name": "Base", "states": {
       "Hold": {"length": 1, "rotations": {"Body/Arm": [{"time": 0, "euler": [0, 0, 0]}, {"time": 1, "euler": [0, 90, 0]}]}},
       "Loop": {"length": 0.5, "loop": true,
                "rotations": {"Arm": [{"time": 0, "euler": [0, 0, 0]}, {"time": 0.5, "euler": [0, 80, 0]}]}}},
     "transitions": [{"from": "any", "to": "Loop", "conditions": [{"parameter": "loop", "mode": "true"}]}]},
    {"name": "Upper", "weight": 0, "states": {
       "Rest": {"length": 1, "loop": true, "events": [{"time": 0.25, "call": "Step"}]},
       "Aim": {"length": 1, "loop": true,
               "events": [{"time": 0.25, "call": "Shoot", "minWeight": 0.5}],
               "rotations": {"Arm": [{"time": 0, "euler": [0, 0, 0]}], "Head": [{"time": 0, "euler": [30, 0, 10]}]}}},
     "transitions": [{"from": "any", "to": "Aim", "conditions": [{"parameter": "aim", "mode": "true"}]},
                     {"from": "any", "to": "Rest", "conditions": [{"parameter": "aim", "mode": "false"}]}]}
  ]
})";

struct Body {
    GameObject* root;
    Animator* animator;
    Counter* counter;
    Transform* arm;
    Transform* head;
};

// Arm and Head hang below Body, not directly below the root. Hold names its bone by the path
// "Body/Arm" and the other clips by plain "Arm", and both must find the same transform.
Body MakeBody() {
    GameObject* root = GameObject::Create("suspect");
    GameObject* body = GameObject::Create("Body");
    GameObject* arm = GameObject::Create("Arm");
    GameObject* head = GameObject::Create("Head");
    body->transform().SetParent(&root->transform(), false);
    arm->transform().SetParent(&body->transform(), false);
    head->transform().SetParent(&body->transform(), false);
    // Not zero, so that a bone put back to its rest pose can be told from one reset to no rotation
    // at all.
    head->transform().localRotation = Quaternion::Euler(0, 0, 10);  // its rest pose
    Counter* counter = root->AddComponent<Counter>();
    Animator* animator = root->AddComponent<Animator>();
    animator->SetController(FromText(kPosed));
    return {root, animator, counter, &arm->transform(), &head->transform()};
}

// Brings the angle into -180 to 180, so a yaw a hair below zero reads as about -0.001 and not
// 359.999, which would fail a comparison with 0.
float Yaw(const Transform& t) {
    const float y = t.localRotation.eulerAngles().y;
    return y > 180.0f ? y - 360.0f : y;
}

void Frames(Engine& engine, int n) {
    for (int i = 0; i < n; ++i) engine.Step(kDt);
}

}  // namespace

TEST(AnimatorPose, ClipsKeyLocalRotationsOfNamedDescendantsHeldAtTheEndOrLooped) {
    Engine engine;
    Body b = MakeBody();
    Frames(engine, 8);  // 0.5 s into Hold: half way
    EXPECT_NEAR(Yaw(*b.arm), 45.0f, 1e-3f);
    Frames(engine, 16);  // past its end: held at the last key
    EXPECT_NEAR(Yaw(*b.arm), 90.0f, 1e-3f);
    // An untouched bone keeps its rest rotation.
    EXPECT_NEAR(b.head->localRotation.eulerAngles().z, 10.0f, 1e-3f);

    // The bool stays true while Loop plays, so the transition from any state must not enter Loop
    // again each frame, or the clip would never get past its start.
    b.animator->SetBool("loop", true);
    Frames(engine, 1);  // enters Loop at 0
    EXPECT_NEAR(Yaw(*b.arm), 0.0f, 1e-3f);
    Frames(engine, 10);  // 0.625 s: a loop and a quarter
    // 0.625 s wraps to 0.125 s in the half-second clip, a quarter of the way to 80 degrees.
    EXPECT_NEAR(Yaw(*b.arm), 20.0f, 1e-3f);
}

TEST(AnimatorPose, AnUpperLayerBlendsOverTheLowerByItsWeightAndReleasesWhatItKeyed) {
    Engine engine;
    Body b = MakeBody();
    Frames(engine, 16);  // Hold at its end: arm at 90
    b.animator->SetBool("aim", true);
    // The base holds the arm at 90 and Aim wants 0, so half weight gives 45. No lower layer keys
    // the head, so it blends from its rest pitch of 0 towards Aim's 30: half weight gives 15.
    const struct {
        float weight;
        float yaw;
        float headPitch;
    } cases[] = {{0.0f, 90.0f, 0.0f}, {0.5f, 45.0f, 15.0f}, {1.0f, 0.0f, 30.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weight);
        // Layer 1 is Upper, which starts at weight 0; without this call Aim would play but leave
        // the pose as it was.
        b.animator->SetLayerWeight(1, c.weight);
        Frames(engine, 1);
        EXPECT_NEAR(Yaw(*b.arm), c.yaw, 1e-2f);
        EXPECT_NEAR(b.head->localRotation.eulerAngles().x, c.headPitch, 1e-2f);
    }
    // Back to a state that keys nothing: the head returns to its rest pose.
    b.animator->SetBool("aim", false);
    // The layer still has weight 1 here, so it is the change to Rest, not a fading weight, that
    // frees the head. A roll of 10 with no pitch is the rest pose.
    Frames(engine, 1);
    EXPECT_NEAR(b.head->localRotation.eulerAngles().z, 10.0f, 1e-3f);
    EXPECT_NEAR(b.head->localRotation.eulerAngles().x, 0.0f, 1e-3f);
}

TEST(AnimatorPose, AnEventWithAMinimumWeightIsSentOnlyWhileItsLayerReachesIt) {
    Engine engine;
    Body b = MakeBody();
    Frames(engine, 8);  // two passes of Rest's 0.25 s step at weight 0: plain events still go
    // Half a second of the one-second Rest clip passes its event at 0.25 s once. The event names
    // no minimum weight, so the layer's weight of 0 does not hold it back.
    EXPECT_EQ(b.counter->steps, 1);
    b.animator->SetBool("aim", true);
    // This frame enters Aim at its start, so each case below covers one whole loop of 16 frames.
    Frames(engine, 1);
    // Aim's event asks for 0.5: a weight of exactly 0.5 is enough and 0.49 is not.
    const struct {
        float weight;
        int shots;
    } cases[] = {{0.0f, 0}, {0.49f, 0}, {0.5f, 1}, {1.0f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weight);
        b.counter->shots = 0;
        b.animator->SetLayerWeight(1, c.weight);
        Frames(engine, 16);  // one loop of Aim passes its event once
        EXPECT_EQ(b.counter->shots, c.shots);
    }
}

// Rotation keys out of time order are refused, not sorted. Key times must also lie within the
// clip, here one second long, and a minimum weight may not exceed 1.
TEST(AnimatorPose, TheLoaderRefusesBadRotationKeysAndMinimumWeights) {
    const auto state = [](const std::string& body) {
        // The body is added after the length, inside the state's object, so it has to be written
        // as further members without braces.
        return R"({"layers": [{"name": "Base", "states": {"S": {"length": 1, )" + body + "}}}]}";
    };
    const struct {
        std::string json;
        std::string error;
    } cases[] = {
        {state(R"("rotations": {"Arm": []})"), "controllers/test.json: layers[0].states.S.rotations.Arm: needs at least one key"},
        {state(R"("rotations": {"Arm": [{"time": 2, "euler": [0, 0, 0]}]})"),
         "controllers/test.json: layers[0].states.S.rotations.Arm[0].time: must be within the clip's length 1, got 2"},
        {state(R"("rotations": {"Arm": [{"time": 0.5, "euler": [0, 0, 0]}, {"time": 0.2, "euler": [0, 0, 0]}]})"),
         "controllers/test.json: layers[0].states.S.rotations.Arm[1].time: keys must be in time order"},
        {state(R"("events": [{"time": 0, "call": "Shoot", "minWeight": 1.5}])"),
         "controllers/test.json: layers[0].states.S.events[0].minWeight: must be at most 1, got 1.5"},
    };
    for (const auto& c : cases) {
        AnimatorController out;
        EXPECT_EQ(Read(c.json, out).message, c.error);
    }
}
