/*
 * Reads a controller asset into tables linked by index, so parameters, tracks and states refer to
 * one another by number rather than by name. Read fills a local controller: parameters first,
 * because conditions look them up, then layer by layer the states, followed by the transitions
 * that join them. The controller under construction is passed down to the readers, which search
 * and extend its lists as they go. Problems are reported on the AssetReader at the offending key,
 * and the error from Finish decides whether the result is handed over. Sample and Arg work on the
 * data once it is filled in.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "platform/assets/AssetReader.h"
#include "platform/assets/Assets.h"

namespace platform {

namespace {

// The name "from" uses for transitions that may leave whatever state the layer is in.
constexpr std::string_view kAnyStateName = "any";
// Clips shorter than this would make a frame cross thousands of loops.
constexpr double kMinClipLength = 0.001;

using Type = AnimatorController::ParameterType;
using Mode = AnimatorController::ConditionMode;

std::string Quoted(std::string_view text) {
    std::string out = "\"";
    out += text;
    out += '"';
    return out;
}

// Uses the shortest text that reads back as the same float, so 0.1f appears as 0.1 in a message.
// to_chars writes no terminator, so the string must end at result.ptr.
std::string Number(float value) {
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

const char* TypeName(Type type) {
    switch (type) {
    case Type::Float: return "float";
    case Type::Int: return "int";
    case Type::Bool: return "bool";
    case Type::Trigger: return "trigger";
    }
    return "?";
}

// Decides which tests a parameter type supports. Equality is limited to ints: "equals" on a float
// parameter is refused, while "greater" is accepted for both float and int.
bool ModeFits(Mode mode, Type type) {
    switch (mode) {
    case Mode::True:
    case Mode::False: return type == Type::Bool;
    case Mode::Greater:
    case Mode::Less: return type == Type::Float || type == Type::Int;
    case Mode::Equals:
    case Mode::NotEquals: return type == Type::Int;
    case Mode::Trigger: return type == Type::Trigger;
    }
    return false;
}

// The position a parameter gets here is the index its conditions store, so this has to run before
// any layer is read, and the list must not be reordered afterwards.
void ReadParameters(const AssetReader& file, AnimatorController& c) {
    const AssetReader params = file.OptionalObject("parameters");
    for (const std::string& key : params.Keys()) {
        const AssetReader p = params.Object(key);
        AnimatorController::Parameter param;
        param.name = key;
        if (key.empty()) p.Fail("parameter names must not be empty");
        // The cast relies on the words standing in the order of ParameterType: "bool" is at
        // position 2, which is Type::Bool. A new type must be added at the same place in both.
        param.type = static_cast<Type>(p.Enum("type", {"float", "int", "bool", "trigger"}));
        switch (param.type) {
        case Type::Float: param.defaultFloat = p.FloatOr("default", 0.0f); break;
        case Type::Int: param.defaultInt = p.IntOr("default", 0); break;
        case Type::Bool: param.defaultBool = p.BoolOr("default", false); break;
        case Type::Trigger:
            if (p.Has("default")) p.Fail("default", "a trigger has no default: it starts clear");
            break;
        }
        c.parameters.push_back(std::move(param));
    }
}

// Needs the clip length, so the state's length has to be read first. An event without an argument
// key keeps argKind None.
AnimatorController::Event ReadEvent(const AssetReader& e, float clipLength) {
    AnimatorController::Event event;
    event.time = e.Float("time", {.min = 0.0});
    // The end of the clip is included: with a length of 1.5, an event at 1.5 passes and one at 1.6
    // fails.
    if (e.ok() && event.time > clipLength)
        e.Fail("time", "must be within the clip's length " + Number(clipLength) + ", got " + Number(event.time));
    event.call = e.String("call");
    if (e.ok() && event.call.empty()) e.Fail("call", "must name an operation");
    const int arguments = (e.Has("int") ? 1 : 0) + (e.Has("float") ? 1 : 0) + (e.Has("string") ? 1 : 0);
    if (arguments > 1) e.Fail("an event takes at most one of \"int\", \"float\" and \"string\"");
    event.minWeight = e.FloatOr("minWeight", 0.0f, {.min = 0.0, .max = 1.0});
    if (e.Has("int")) {
        event.argKind = MessageArg::Kind::Int;
        event.intArg = e.Int("int");
    } else if (e.Has("float")) {
        event.argKind = MessageArg::Kind::Float;
        event.floatArg = e.Float("float");
    } else if (e.Has("string")) {
        event.argKind = MessageArg::Kind::String;
        event.stringArg = e.String("string");
    }
    return event;
}

// "rotations": {"<bone>": [{"time": t, "euler": [x, y, z]}, ...]}, keys in time order.
void ReadRotations(const AssetReader& s, AnimatorController::State& state, AnimatorController& c) {
    const AssetReader rotations = s.OptionalObject("rotations");
    for (const std::string& bone : rotations.Keys()) {
        const AssetReader keys = rotations.Array(bone);
        if (bone.empty()) rotations.Fail("bone names must not be empty");
        if (s.ok() && keys.size() == 0) keys.Fail("needs at least one key");
        AnimatorController::RotationCurve curve;
        // Tracks are shared by all states and layers. If tracks holds only "Hip", the first clip
        // that keys "Spine" appends it as track 1, and later clips that key "Spine" get 1 again.
        int track = c.FindTrack(bone);
        if (track < 0) {
            track = static_cast<int>(c.tracks.size());
            c.tracks.push_back(bone);
        }
        curve.track = track;
        for (int i = 0; i < keys.size() && s.ok(); ++i) {
            const AssetReader k = keys.At(i).AsObject();
            AnimatorController::RotationKey key;
            key.time = k.Float("time", {.min = 0.0});
            if (k.ok() && key.time > state.length)
                k.Fail("time", "must be within the clip's length " + Number(state.length) + ", got " + Number(key.time));
            // Equal times are allowed and make a step: with two keys at 0.5, Sample reaches the
            // first one's rotation at 0.5 and blends from the second one's just after it.
            if (k.ok() && !curve.keys.empty() && key.time < curve.keys.back().time)
                k.Fail("time", "keys must be in time order");
            key.rotation = Quaternion::Euler(k.Vector3("euler"));
            curve.keys.push_back(key);
        }
        state.rotations.push_back(std::move(curve));
    }
}

// Length comes before events and rotations because both check their times against it. The state's
// transitions list stays empty here; ReadLayers fills it once the layer's transitions are read.
AnimatorController::State ReadState(const std::string& name, const AssetReader& s, AnimatorController& c) {
    AnimatorController::State state;
    state.name = name;
    if (name.empty()) s.Fail("state names must not be empty");
    // ReadTransition tests for this word before it looks up states, so a state with this name
    // could not be told apart as a source.
    if (name == kAnyStateName) s.Fail(Quoted(kAnyStateName) + " stands for any state and cannot name one");
    state.length = s.Float("length", {.min = kMinClipLength});
    state.loop = s.BoolOr("loop", false);
    state.speed = s.FloatOr("speed", 1.0f, {.min = 0.0});
    const AssetReader events = s.OptionalArray("events");
    for (int i = 0; i < events.size(); ++i) state.events.push_back(ReadEvent(events.At(i).AsObject(), state.length));
    // Playback walks events in time order; equal times keep the order the file gives them.
    std::stable_sort(state.events.begin(), state.events.end(),
                     [](const AnimatorController::Event& a, const AnimatorController::Event& b) { return a.time < b.time; });
    ReadRotations(s, state, c);
    return state;
}

// Resolves the parameter first, since its type decides whether the mode is allowed. The mode then
// decides which operand is read: threshold, value or neither.
AnimatorController::Condition ReadCondition(const AssetReader& r, const AnimatorController& c) {
    AnimatorController::Condition condition;
    const std::string param = r.String("parameter");
    condition.parameter = c.FindParameter(param);
    if (r.ok() && condition.parameter < 0) r.Fail("parameter", "unknown parameter " + Quoted(param));
    condition.mode = static_cast<Mode>(
        r.Enum("mode", {"true", "false", "greater", "less", "equals", "notEquals", "trigger"}));
    // An unknown parameter leaves the index at -1, which must not reach the subscript below.
    if (!r.ok()) return condition;
    const Type type = c.parameters[static_cast<size_t>(condition.parameter)].type;
    if (!ModeFits(condition.mode, type)) {
        r.Fail("mode", "does not apply to the " + std::string(TypeName(type)) + " parameter " + Quoted(param));
        return condition;
    }
    // The threshold is read as a float for int parameters too, so an int can be tested against
    // 2.5.
    if (condition.mode == Mode::Greater || condition.mode == Mode::Less)
        condition.threshold = r.Float("threshold");
    if (condition.mode == Mode::Equals || condition.mode == Mode::NotEquals) condition.value = r.Int("value");
    return condition;
}

// The layer must already be in c.layers at layerIndex with its states filled in, because FindState
// searches there and not in the layer argument, which serves the messages.
AnimatorController::Transition ReadTransition(const AssetReader& t, const AnimatorController& c,
                                              const AnimatorController::Layer& layer, int layerIndex) {
    AnimatorController::Transition transition;
    const std::string from = t.String("from");
    const std::string to = t.String("to");
    if (!t.ok()) return transition;
    // kAnyState and a failed FindState are both -1. Testing for the word first, and failing at
    // once on -1 in the other branch, keeps a misspelt state name from passing as an any-state
    // transition.
    if (from == kAnyStateName) {
        transition.from = AnimatorController::Transition::kAnyState;
    } else {
        transition.from = c.FindState(layerIndex, from);
        if (transition.from < 0) t.Fail("from", "no state " + Quoted(from) + " in layer " + Quoted(layer.name));
    }
    transition.to = c.FindState(layerIndex, to);
    if (t.ok() && transition.to < 0) t.Fail("to", "no state " + Quoted(to) + " in layer " + Quoted(layer.name));

    const AssetReader conditions = t.OptionalArray("conditions");
    for (int i = 0; i < conditions.size(); ++i)
        transition.conditions.push_back(ReadCondition(conditions.At(i).AsObject(), c));
    // Presence is what counts, so an explicit 0 is still an exit time. There is no upper limit,
    // and a value such as 2.5 is accepted.
    transition.hasExitTime = t.Has("exitTime");
    if (transition.hasExitTime) transition.exitTime = t.Float("exitTime", {.min = 0.0});
    transition.duration = t.FloatOr("duration", 0.0f, {.min = 0.0});
    transition.offset = t.FloatOr("offset", 0.0f, {.min = 0.0, .max = 1.0});
    // Giving the key at all is an error on a transition from a named state, even when its value is
    // false.
    if (t.Has("toSelf")) {
        if (t.ok() && transition.from != AnimatorController::Transition::kAnyState)
            t.Fail("toSelf", "only transitions from " + Quoted(kAnyStateName) + " take it");
        transition.canTransitionToSelf = t.Bool("toSelf");
    }
    // Without either, the transition would fire on the first frame and every frame after.
    if (t.ok() && transition.conditions.empty() && !transition.hasExitTime)
        t.Fail("needs at least one condition or an exit time");
    return transition;
}

void ReadLayers(const AssetReader& file, AnimatorController& c) {
    const AssetReader layers = file.Array("layers");
    if (file.ok() && layers.size() == 0) layers.Fail("needs at least one layer");
    for (int li = 0; li < layers.size() && file.ok(); ++li) {
        const AssetReader l = layers.At(li).AsObject();
        AnimatorController::Layer layer;
        layer.name = l.String("name");
        // The layer is not in c.layers yet, so the search covers the earlier layers and cannot
        // find this one.
        if (l.ok() && c.FindLayer(layer.name) >= 0) l.Fail("name", "another layer is named " + Quoted(layer.name));
        // Without a "weight" key the first layer starts at 1 and later layers at 0.
        layer.defaultWeight = l.FloatOr("weight", li == 0 ? 1.0f : 0.0f, {.min = 0.0, .max = 1.0});

        const AssetReader states = l.Object("states");
        const std::vector<std::string> names = states.Keys();
        if (l.ok() && names.empty()) states.Fail("needs at least one state");
        for (const std::string& name : names) layer.states.push_back(ReadState(name, states.Object(name), c));

        // Transitions name states, so they are read once the layer's states are known.
        c.layers.push_back(std::move(layer));
        // From here on the layer must be reached through this reference, as the local one has been
        // moved from. It stays valid because c.layers does not grow again until the next pass of
        // the loop.
        AnimatorController::Layer& added = c.layers.back();
        // Without this key defaultState stays 0, the first state in the order Keys returned.
        if (l.Has("defaultState")) {
            const std::string name = l.String("defaultState");
            added.defaultState = c.FindState(li, name);
            if (l.ok() && added.defaultState < 0) l.Fail("defaultState", "no state " + Quoted(name) + " in this layer");
        }
        const AssetReader transitions = l.OptionalArray("transitions");
        // Sorts the transitions by source while keeping file order. For Idle to Run, any to Die,
        // Idle to Jump, the Idle state gets indices 0 and 2 and anyStateTransitions gets 1.
        for (int ti = 0; ti < transitions.size() && l.ok(); ++ti) {
            added.transitions.push_back(ReadTransition(transitions.At(ti).AsObject(), c, added, li));
            const AnimatorController::Transition& t = added.transitions.back();
            // A failed transition may carry an unresolved source, so the loop stops before using
            // it as an index.
            if (!l.ok()) break;
            if (t.from == AnimatorController::Transition::kAnyState)
                added.anyStateTransitions.push_back(ti);
            else
                added.states[static_cast<size_t>(t.from)].transitions.push_back(ti);
        }
    }
}

}  // namespace

MessageArg AnimatorController::Event::Arg() const {
    switch (argKind) {
    case MessageArg::Kind::Int: return MessageArg::Int(intArg);
    case MessageArg::Kind::Float: return MessageArg::Float(floatArg);
    case MessageArg::Kind::String: return MessageArg::String(stringArg);
    case MessageArg::Kind::None: break;
    }
    return MessageArg::None();
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return static_cast<int>(i);
    return -1;
}

// Compares the whole text, so "Spine/Arm_R" and "Arm_R" are two separate tracks even if they lead
// to the same bone.
int AnimatorController::FindTrack(std::string_view bone) const {
    for (size_t i = 0; i < tracks.size(); ++i)
        if (tracks[i] == bone) return static_cast<int>(i);
    return -1;
}

// Finds the first key that is not earlier than the time and blends from the key before it. With
// keys at 0 and 2, time 0.5 gives a span of 2 and a fraction of 0.25. It relies on the keys being
// sorted, and a curve without keys gives the identity rotation.
Quaternion AnimatorController::RotationCurve::Sample(float time) const {
    if (keys.empty()) return Quaternion::identity();
    if (time <= keys.front().time) return keys.front().rotation;
    for (size_t i = 1; i < keys.size(); ++i) {
        const RotationKey& b = keys[i];
        if (time > b.time) continue;
        const RotationKey& a = keys[i - 1];
        const float span = b.time - a.time;
        return span > 0.0f ? Quaternion::Slerp(a.rotation, b.rotation, (time - a.time) / span) : b.rotation;
    }
    return keys.back().rotation;
}

int AnimatorController::FindLayer(std::string_view layerName) const {
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == layerName) return static_cast<int>(i);
    return -1;
}

// A layer index out of range gives -1, like an unknown name. States of other layers are not
// searched, so the result is meaningful only together with this layer.
int AnimatorController::FindState(int layer, std::string_view stateName) const {
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
    const std::vector<State>& states = layers[static_cast<size_t>(layer)].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

// Everything is built in a local controller and moved to out after Finish reports no error, so a
// failure halfway leaves out untouched.
AssetError AnimatorController::Read(const AssetReader& file, AnimatorController& out) {
    AnimatorController c;
    c.name = file.file();
    ReadParameters(file, c);
    ReadLayers(file, c);
    const AssetError error = file.Finish();
    if (error.ok()) out = std::move(c);
    return error;
}

AssetError AnimatorController::Load(std::string_view assetName, AnimatorController& out) {
    return Read(Assets::Open(assetName), out);
}

// Sets error on success as well, clearing an earlier message. The controller is filled while still
// writable and returned as a pointer to const, so its users cannot change what they share.
std::shared_ptr<const AnimatorController> AnimatorController::LoadShared(std::string_view assetName,
                                                                         AssetError& error) {
    auto controller = std::make_shared<AnimatorController>();
    error = Load(assetName, *controller);
    if (error.failed()) return nullptr;
    return controller;
}

}  // namespace platform
