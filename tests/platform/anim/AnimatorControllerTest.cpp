/*
 * Checks how an animator controller is read from JSON. One asset is loaded and its parameters,
 * layers, states, events and transitions are looked up by name; then a table of faulty texts goes
 * through Read, each with the exact error it must give. ReadText reads a text under a made-up file
 * name, and Controller wraps a layer body so that a case can spell out little more than its faulty
 * part. The last test asks LoadShared for an asset that does not exist. Failures come back as
 * AssetError values, to be checked by the caller.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/anim/AnimatorController.h"
#include "platform/assets/AssetReader.h"

using namespace platform;

namespace {

// The name given here is what each expected message begins with; changing it means changing the
// whole table of errors.
AssetError ReadText(const std::string& json, AnimatorController& out) {
    return AnimatorController::Read(AssetReader::FromString(json, "controllers/bad.json"), out);
}

// A one-layer controller with the given parameters and the layer's body spliced in.
std::string Controller(const std::string& parameters, const std::string& layer) {
    // The layer text follows the name inside the same object, so it must be a bare list of
    // members, such as "states": {...}, without outer braces or a leading comma.
    return R"({"parameters": {)" + parameters + R"(}, "layers": [{"name": "Base", )" + layer + "}]}";
}

// One parameter of each of three types: the condition cases need a float to refuse the mode "true"
// and to miss a threshold, and a trigger for an otherwise valid transition.
const std::string kParams = R"("walk": {"type": "bool"}, "speed": {"type": "float"}, "fire": {"type": "trigger"})";
// Valid by itself, so in the cases that add a default state or transitions to it, the added part
// is what gets refused. Walk leaves out loop, which is optional, unlike length.
const std::string kStates = R"("states": {"Idle": {"length": 1, "loop": true}, "Walk": {"length": 0.5}})";

}  // namespace

TEST(AnimatorController, LoadsTheExampleAsset) {
    AnimatorController c;
    const AssetError error = AnimatorController::Load("controllers/example.json", c);
    ASSERT_TRUE(error.ok()) << error.message;
    EXPECT_EQ(c.name, "controllers/example.json");
    // Asserted before the lookups, because the results of FindParameter are used as indices
    // without a check of their own.
    ASSERT_EQ(c.parameters.size(), 6u);
    EXPECT_EQ(c.parameters[c.FindParameter("speed")].type, AnimatorController::ParameterType::Float);
    EXPECT_FLOAT_EQ(c.parameters[c.FindParameter("speed")].defaultFloat, 0.5f);
    EXPECT_EQ(c.parameters[c.FindParameter("weapon")].defaultInt, 1);
    ASSERT_EQ(c.layers.size(), 2u);
    EXPECT_FLOAT_EQ(c.layers[0].defaultWeight, 1.0f);
    EXPECT_FLOAT_EQ(c.layers[1].defaultWeight, 0.25f);

    // Events are kept in time order whatever order the file lists them in.
    const AnimatorController::State& idle = c.layers[0].states[c.FindState(0, "Idle")];
    // The two accesses below would run past the end of a shorter list, so a wrong count has to end
    // the test here.
    ASSERT_EQ(idle.events.size(), 2u);
    EXPECT_EQ(idle.events[0].call, "Step");
    EXPECT_EQ(idle.events[1].call, "Sound");
    // Arg turns the value written with the event into one message argument whose kind tells which
    // field to read; here an int of 3.
    EXPECT_EQ(idle.events[1].Arg().kind, MessageArg::Kind::Int);
    EXPECT_EQ(idle.events[1].Arg().intValue, 3);

    // Any-state transitions and per-state transitions are listed apart, in file order.
    EXPECT_EQ(c.layers[0].anyStateTransitions.size(), 2u);
    EXPECT_EQ(c.layers[0].states[c.FindState(0, "Walk")].transitions.size(), 2u);
    // A state keeps indices into its layer's transitions, not the transitions themselves, hence
    // the lookup in two stages: Shoot's first index, then the entry in the layer.
    const AnimatorController::Transition& shootOut =
        c.layers[0].transitions[c.layers[0].states[c.FindState(0, "Shoot")].transitions[0]];
    // A separate flag tells whether there is an exit time, so the value alone need not say whether
    // one was given.
    EXPECT_TRUE(shootOut.hasExitTime);
    EXPECT_FLOAT_EQ(shootOut.exitTime, 1.0f);
    EXPECT_FLOAT_EQ(shootOut.duration, 0.1f);
}

TEST(AnimatorController, RefusesBadFilesWithOneLineAndLeavesItsOutputAlone) {
    // It has neither conditions nor an exit time, so nothing would ever decide when to leave Idle;
    // the loader refuses it instead of guessing.
    const std::string noCondition = R"("transitions": [{"from": "Idle", "to": "Walk"}])";
    struct Case {
        std::string json;
        std::string error;
    };
    // An error gives the file, the path to the offending key with list positions from 0, and the
    // reason. A misspelt required key is reported as the missing one ("lenght" gives length:
    // missing), while a misspelt optional key ("lopo") is reported as unknown. Names are checked
    // in their own scope: states within the layer, parameters within the controller, layer names
    // against each other.
    const Case cases[] = {
        {R"({"parameters": {}})", "controllers/bad.json: layers: missing required key"},
        {R"({"layers": []})", "controllers/bad.json: layers: needs at least one layer"},
        {Controller(kParams, R"("states": {})"), "controllers/bad.json: layers[0].states: needs at least one state"},
        {Controller(R"("walk": {"type": "boolean"})", kStates),
         R"(controllers/bad.json: parameters.walk.type: must be one of "float", "int", "bool", "trigger", got "boolean")"},
        {Controller(R"("fire": {"type": "trigger", "default": true})", kStates),
         "controllers/bad.json: parameters.fire.default: a trigger has no default: it starts clear"},
        {Controller(R"("walk": {"type": "bool", "default": 1})", kStates),
         "controllers/bad.json: parameters.walk.default: expected a bool, got a number"},
        {Controller(kParams, R"("states": {"Idle": {"length": 0}})"),
         "controllers/bad.json: layers[0].states.Idle.length: must be at least 0.001, got 0"},
        {Controller(kParams, R"("states": {"Idle": {"lenght": 1}})"),
         "controllers/bad.json: layers[0].states.Idle.length: missing required key"},
        {Controller(kParams, R"("states": {"Idle": {"length": 1, "lopo": true}})"),
         "controllers/bad.json: layers[0].states.Idle.lopo: unknown key"},
        {Controller(kParams, R"("states": {"any": {"length": 1}})"),
         R"(controllers/bad.json: layers[0].states.any: "any" stands for any state and cannot name one)"},
        {Controller(kParams, R"("states": {"Idle": {"length": 1, "events": [{"time": 1.5, "call": "Step"}]}})"),
         "controllers/bad.json: layers[0].states.Idle.events[0].time: must be within the clip's length 1, got 1.5"},
        {Controller(kParams, R"("states": {"Idle": {"length": 1, "events": [{"time": 0.5, "call": ""}]}})"),
         "controllers/bad.json: layers[0].states.Idle.events[0].call: must name an operation"},
        {Controller(kParams, R"("states": {"Idle": {"length": 1, "events": [{"time": 0.5, "call": "A", "int": 1, "string": "x"}]}})"),
         R"(controllers/bad.json: layers[0].states.Idle.events[0]: an event takes at most one of "int", "float" and "string")"},
        {Controller(kParams, kStates + R"(, "defaultState": "Run")"),
         R"(controllers/bad.json: layers[0].defaultState: no state "Run" in this layer)"},
        {Controller(kParams, kStates + ", " + noCondition),
         "controllers/bad.json: layers[0].transitions[0]: needs at least one condition or an exit time"},
        {Controller(kParams, kStates + R"(, "transitions": [{"from": "Idle", "to": "Run", "exitTime": 1}])"),
         R"(controllers/bad.json: layers[0].transitions[0].to: no state "Run" in layer "Base")"},
        {Controller(kParams, kStates + R"(, "transitions": [{"from": "Jump", "to": "Walk", "exitTime": 1}])"),
         R"(controllers/bad.json: layers[0].transitions[0].from: no state "Jump" in layer "Base")"},
        {Controller(kParams, kStates + R"(, "transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"parameter": "wlak", "mode": "true"}]}])"),
         R"(controllers/bad.json: layers[0].transitions[0].conditions[0].parameter: unknown parameter "wlak")"},
        {Controller(kParams, kStates + R"(, "transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"parameter": "speed", "mode": "true"}]}])"),
         R"(controllers/bad.json: layers[0].transitions[0].conditions[0].mode: does not apply to the float parameter "speed")"},
        {Controller(kParams, kStates + R"(, "transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"parameter": "speed", "mode": "greater"}]}])"),
         "controllers/bad.json: layers[0].transitions[0].conditions[0].threshold: missing required key"},
        {Controller(kParams, kStates + R"(, "transitions": [{"from": "Idle", "to": "Walk", "toSelf": true, "exitTime": 1}])"),
         R"(controllers/bad.json: layers[0].transitions[0].toSelf: only transitions from "any" take it)"},
        {Controller(kParams, kStates + R"(, "transitions": [{"from": "any", "to": "Walk", "offset": 2, "conditions": [{"parameter": "fire", "mode": "trigger"}]}])"),
         "controllers/bad.json: layers[0].transitions[0].offset: must be at most 1, got 2"},
        {R"({"layers": [{"name": "A", "states": {"S": {"length": 1}}}, {"name": "A", "states": {"S": {"length": 1}}}]})",
         R"(controllers/bad.json: layers[1].name: another layer is named "A")"},
        {R"({"layers": [{"name": "A", "states": {"S": {"length": 1}}}], "layer": 1})",
         "controllers/bad.json: layer: unknown key"},
    };
    for (const Case& c : cases) {
        AnimatorController out;
        // A mark that a new controller would not carry, so both overwriting and clearing the
        // output on failure would show.
        out.name = "untouched";
        const AssetError error = ReadText(c.json, out);
        // The whole message is compared, so a change of wording in the loader needs the same
        // change in the table. The JSON is printed to tell which case failed.
        EXPECT_EQ(error.message, c.error) << c.json;
        EXPECT_EQ(out.name, "untouched");
        // Holds even where the fault comes late, as in the second layer or in a key after the
        // layers: nothing read up to then may reach the output.
        EXPECT_TRUE(out.layers.empty());
    }
}

TEST(AnimatorController, AMissingAssetFailsWithItsName) {
    AssetError error;
    EXPECT_EQ(AnimatorController::LoadShared("controllers/nope.json", error), nullptr);
    // Calling rfind with position 0 and expecting 0 means "starts with". What follows the prefix
    // is left open and only printed on failure.
    EXPECT_EQ(error.message.rfind("controllers/nope.json: (file): cannot open ", 0), 0u) << error.message;
}
