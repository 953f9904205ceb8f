#include "platform/anim/Animator.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/anim/Animation.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"

namespace platform {

namespace {

using Type = AnimatorController::ParameterType;
using Mode = AnimatorController::ConditionMode;

// A frame that spans more loops than this (a very short clip played very fast) sends only
// the events of its last loops instead of stalling the frame.
constexpr long long kMaxLoopsPerFrame = 64;

const char* TypeName(Type type) {
    switch (type) {
    case Type::Float: return "float";
    case Type::Int: return "int";
    case Type::Bool: return "bool";
    case Type::Trigger: return "trigger";
    }
    return "?";
}

}  // namespace

Animator::Animator() = default;

Animator::~Animator() = default;

void Animator::SetController(AnimatorControllerPtr controller) {
    controller_ = std::move(controller);
    const size_t params = controller_ ? controller_->parameters.size() : 0;
    const size_t layers = controller_ ? controller_->layers.size() : 0;
    values_.assign(params, Value{});
    usedTriggers_.assign(params, 0);
    layers_.assign(layers, LayerState{});
    trackSlot_.clear();
    bones_.clear();
    restPose_.clear();
    pose_.clear();
    bonesBound_ = false;
    Rebind();
}

namespace {

// A bone by path below root ("Spine/Arm_R"), or a plain name anywhere below it, depth first.
Transform* FindBone(Transform& root, std::string_view name) {
    if (name.find('/') != std::string_view::npos) return root.Find(name);
    for (int i = 0; i < root.childCount(); ++i) {
        Transform* child = root.GetChild(i);
        if (child->gameObject().name == name) return child;
        if (Transform* below = FindBone(*child, name)) return below;
    }
    return nullptr;
}

}  // namespace

// The rest pose is the one the bones hold when the animator first plays them, so a body
// built in its bind pose goes back to it between keyed clips.
void Animator::BindBones() {
    bonesBound_ = true;
    const size_t tracks = controller_->tracks.size();
    trackSlot_.assign(tracks, -1);
    bones_.clear();
    restPose_.clear();
    bones_.reserve(tracks);
    restPose_.reserve(tracks);
    for (size_t i = 0; i < tracks; ++i) {
        Transform* bone = FindBone(transform(), controller_->tracks[i]);
        if (!bone) {
            Log::Warning("animator on '" + gameObject().name + "': no bone '" + controller_->tracks[i] + "' below it");
            continue;
        }
        // A bone named by its path in one clip and by its name in another is one bone.
        for (size_t j = 0; j < bones_.size(); ++j)
            if (bones_[j].get() == bone) trackSlot_[i] = static_cast<int>(j);
        if (trackSlot_[i] >= 0) continue;
        trackSlot_[i] = static_cast<int>(bones_.size());
        bones_.emplace_back(bone);
        restPose_.push_back(bone->localRotation);
    }
    pose_ = restPose_;
}

void Animator::PoseBones() {
    if (!bonesBound_) BindBones();
    if (pose_.empty()) return;
    for (size_t i = 0; i < pose_.size(); ++i) pose_[i] = restPose_[i];
    for (size_t li = 0; li < layers_.size(); ++li) {
        const LayerState& l = layers_[li];
        const float weight = li == 0 ? 1.0f : l.weight;
        if (weight <= 0.0f) continue;
        const AnimatorController::State& s =
            controller_->layers[li].states[static_cast<size_t>(l.state)];
        if (s.rotations.empty()) continue;
        double t = l.time;
        if (s.loop) t = std::fmod(t, static_cast<double>(s.length));
        else if (t > s.length) t = s.length;
        for (const AnimatorController::RotationCurve& curve : s.rotations) {
            const int slot = trackSlot_[static_cast<size_t>(curve.track)];
            if (slot < 0) continue;
            Quaternion& out = pose_[static_cast<size_t>(slot)];
            out = Quaternion::Slerp(out, curve.Sample(static_cast<float>(t)), weight);
        }
    }
    for (size_t i = 0; i < pose_.size(); ++i)
        if (Transform* bone = bones_[i].get()) bone->localRotation = pose_[i];
}

void Animator::Rebind() {
    if (!controller_) return;
    for (size_t i = 0; i < values_.size(); ++i) {
        const AnimatorController::Parameter& p = controller_->parameters[i];
        Value v{};
        switch (p.type) {
        case Type::Float: v.f = p.defaultFloat; break;
        case Type::Int: v.i = p.defaultInt; break;
        case Type::Bool: v.b = p.defaultBool; break;
        case Type::Trigger: v.b = false; break;
        }
        values_[i] = v;
        usedTriggers_[i] = 0;
    }
    for (size_t i = 0; i < layers_.size(); ++i) {
        const AnimatorController::Layer& layer = controller_->layers[i];
        layers_[i].weight = layer.defaultWeight;
        EnterState(static_cast<int>(i), layer.defaultState, 0.0f);
    }
}

// ---- lifecycle ----

// The return to the defaults happens on the way out, not on the way in: whatever a parent's
// OnEnable, or anyone while the animator was off, set for its next life is still there when it
// plays again. A first activation starts from the defaults SetController put in place.
void Animator::OnEnable() {
    Animation::Of(gameObject().engine()).Register(*this);
    playing_ = true;
}

void Animator::OnDisable() {
    playing_ = false;
    if (Animation* service = gameObject().engine().Service<Animation>()) service->Unregister(*this);
    Rebind();
}

void Animator::OnDestroy() {
    playing_ = false;
    if (Animation* service = gameObject().engine().Service<Animation>()) service->Unregister(*this);
}

// ---- parameters ----

int Animator::Parameter(std::string_view name, Type type) const {
    if (!controller_) return -1;
    const int index = controller_->FindParameter(name);
    if (index < 0) {
        Log::Warning("animator on '" + gameObject().name + "': controller '" + controller_->name +
                     "' has no parameter '" + std::string(name) + "'");
        return -1;
    }
    const Type actual = controller_->parameters[static_cast<size_t>(index)].type;
    if (actual != type) {
        Log::Warning("animator on '" + gameObject().name + "': parameter '" + std::string(name) + "' is a " +
                     TypeName(actual) + ", not a " + TypeName(type));
        return -1;
    }
    return index;
}

void Animator::SetBool(std::string_view name, bool value) {
    const int i = Parameter(name, Type::Bool);
    if (i >= 0) values_[static_cast<size_t>(i)].b = value;
}

void Animator::SetFloat(std::string_view name, float value) {
    const int i = Parameter(name, Type::Float);
    if (i >= 0) values_[static_cast<size_t>(i)].f = value;
}

void Animator::SetInteger(std::string_view name, int value) {
    const int i = Parameter(name, Type::Int);
    if (i >= 0) values_[static_cast<size_t>(i)].i = value;
}

void Animator::SetTrigger(std::string_view name) {
    const int i = Parameter(name, Type::Trigger);
    if (i >= 0) values_[static_cast<size_t>(i)].b = true;
}

void Animator::ResetTrigger(std::string_view name) {
    const int i = Parameter(name, Type::Trigger);
    if (i >= 0) values_[static_cast<size_t>(i)].b = false;
}

bool Animator::GetBool(std::string_view name) const {
    const int i = Parameter(name, Type::Bool);
    return i >= 0 && values_[static_cast<size_t>(i)].b;
}

float Animator::GetFloat(std::string_view name) const {
    const int i = Parameter(name, Type::Float);
    return i >= 0 ? values_[static_cast<size_t>(i)].f : 0.0f;
}

int Animator::GetInteger(std::string_view name) const {
    const int i = Parameter(name, Type::Int);
    return i >= 0 ? values_[static_cast<size_t>(i)].i : 0;
}

bool Animator::IsParameterSet(std::string_view triggerName) const {
    const int i = Parameter(triggerName, Type::Trigger);
    return i >= 0 && values_[static_cast<size_t>(i)].b;
}

// ---- layers and states ----

int Animator::layerCount() const { return static_cast<int>(layers_.size()); }

int Animator::GetLayerIndex(std::string_view layerName) const {
    return controller_ ? controller_->FindLayer(layerName) : -1;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer < 0 || layer >= layerCount() || !std::isfinite(weight)) return;
    layers_[static_cast<size_t>(layer)].weight = Mathf::Clamp01(weight);
}

float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= layerCount()) return 0.0f;
    return layers_[static_cast<size_t>(layer)].weight;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (!controller_ || layer < 0 || layer >= layerCount()) return info;
    const LayerState& l = layers_[static_cast<size_t>(layer)];
    const AnimatorController::Layer& def = controller_->layers[static_cast<size_t>(layer)];
    const AnimatorController::State& s = def.states[static_cast<size_t>(l.state)];
    info.name = s.name;
    info.layerName = def.name;
    info.normalizedTime = static_cast<float>(l.time / s.length);
    info.length = s.length;
    info.speed = s.speed;
    info.loop = s.loop;
    return info;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (!controller_) return;
    int state = -1;
    if (layer < 0) {
        for (int i = 0; i < layerCount() && state < 0; ++i) {
            state = controller_->FindState(i, stateName);
            layer = i;
        }
    } else {
        state = controller_->FindState(layer, stateName);
    }
    if (state < 0) {
        Log::Warning("animator on '" + gameObject().name + "': controller '" + controller_->name + "' has no state '" +
                     std::string(stateName) + "'" + (layer >= 0 ? " in layer " + std::to_string(layer) : ""));
        return;
    }
    if (normalizedTime == kKeepTime) {
        if (layers_[static_cast<size_t>(layer)].state == state) return;
        normalizedTime = 0.0f;
    }
    if (!std::isfinite(normalizedTime) || normalizedTime < 0.0f) normalizedTime = 0.0f;
    EnterState(layer, state, normalizedTime);
}

void Animator::EnterState(int layer, int state, float normalizedTime) {
    LayerState& l = layers_[static_cast<size_t>(layer)];
    const AnimatorController::State& s =
        controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    l.state = state;
    l.time = static_cast<double>(normalizedTime) * s.length;
    l.previousTime = l.time;
    l.entered = true;
    ++l.generation;
}

// ---- playback ----

void Animator::Advance(float deltaTime) {
    if (!controller_ || !playing_) return;
    // Event handlers may swap the controller; this keeps the one being walked alive.
    const AnimatorControllerPtr playing = controller_;
    float step = deltaTime * speed;
    if (!std::isfinite(step)) step = 0.0f;

    const int layers = layerCount();
    for (int i = 0; i < layers; ++i) {
        AdvanceLayer(i, step);
        if (!playing_ || controller_ != playing) return;  // an event switched us off or over
    }
    for (int i = 0; i < layers; ++i) TakeTransition(i);
    // Every layer saw the triggers of this frame; the ones used are spent now.
    for (size_t i = 0; i < usedTriggers_.size(); ++i) {
        if (!usedTriggers_[i]) continue;
        usedTriggers_[i] = 0;
        values_[i].b = false;
    }
    if (!controller_->tracks.empty()) PoseBones();
}

void Animator::AdvanceLayer(int layer, float step) {
    LayerState& l = layers_[static_cast<size_t>(layer)];
    const AnimatorController::State& s =
        controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(l.state)];
    const double from = l.time;
    const bool fromInclusive = l.entered;
    l.entered = false;
    l.previousTime = from;
    const double delta = static_cast<double>(step) * s.speed;
    if (delta < 0.0) {
        // Played backwards (a negative animator speed): time runs back to the start, no events.
        l.time = std::max(0.0, from + delta);
        return;
    }
    const double to = from + delta;
    l.time = to;
    if (!s.events.empty()) SendEvents(layer, s, from, to, fromInclusive);
}

// Sends the events whose times lie in (from, to] of the state's play time, or [from, to] on
// the frame the state was entered, so an event at the entry time is not lost.
bool Animator::SendEvents(int layer, const AnimatorController::State& s, double from, double to, bool fromInclusive) {
    const AnimatorController* const owner = controller_.get();
    const uint32_t generation = layers_[static_cast<size_t>(layer)].generation;
    const double length = s.length;

    long long firstLoop = 0;
    long long lastLoop = 0;
    if (s.loop) {
        firstLoop = static_cast<long long>(std::floor(from / length));
        lastLoop = static_cast<long long>(std::floor(to / length));
        firstLoop = std::max(firstLoop, lastLoop - kMaxLoopsPerFrame);
    }
    for (long long loop = firstLoop; loop <= lastLoop; ++loop) {
        const double base = static_cast<double>(loop) * length;
        for (const AnimatorController::Event& e : s.events) {
            const double at = base + e.time;
            if (at > to) break;
            if (at < from || (at == from && !fromInclusive)) continue;
            if (e.minWeight > 0.0f && layers_[static_cast<size_t>(layer)].weight < e.minWeight) continue;
            if (gameObject().SendMessage(e.call, e.Arg()) == 0 && Log::DebugEnabled())
                Log::Debug("animation event '" + e.call + "' of state '" + s.name + "' has no receiver on '" +
                           gameObject().name + "'");
            // The handler may have switched this layer's state, the controller, or the animator off.
            if (!playing_ || controller_.get() != owner) return false;
            if (layers_[static_cast<size_t>(layer)].generation != generation) return true;
        }
    }
    return true;
}

bool Animator::ConditionsHold(const AnimatorController::Transition& t) const {
    for (const AnimatorController::Condition& c : t.conditions) {
        const Value v = values_[static_cast<size_t>(c.parameter)];
        const Type type = controller_->parameters[static_cast<size_t>(c.parameter)].type;
        bool holds = false;
        switch (c.mode) {
        case Mode::True: holds = v.b; break;
        case Mode::False: holds = !v.b; break;
        case Mode::Trigger: holds = v.b; break;
        case Mode::Greater: holds = type == Type::Int ? static_cast<float>(v.i) > c.threshold : v.f > c.threshold; break;
        case Mode::Less: holds = type == Type::Int ? static_cast<float>(v.i) < c.threshold : v.f < c.threshold; break;
        case Mode::Equals: holds = v.i == c.value; break;
        case Mode::NotEquals: holds = v.i != c.value; break;
        }
        if (!holds) return false;
    }
    return true;
}

// An exit time at or past 1, or on a clip that does not loop, is reached once the state's
// normalised time gets there and stays reached. Inside a looping clip it comes round every
// loop: from that point to the loop's end, or on the frame that passes over it.
bool Animator::ExitTimeReached(const AnimatorController::Transition& t, const AnimatorController::State& s,
                               const LayerState& l) const {
    const double exit = t.exitTime;
    const double now = l.time / s.length;
    if (!s.loop || exit >= 1.0) return now >= exit;
    if (now - std::floor(now) >= exit) return true;
    const double before = l.previousTime / s.length;
    return std::floor(now - exit) > std::floor(before - exit);
}

void Animator::TakeTransition(int layer) {
    const AnimatorController::Layer& def = controller_->layers[static_cast<size_t>(layer)];
    const LayerState& l = layers_[static_cast<size_t>(layer)];
    const AnimatorController::State& s = def.states[static_cast<size_t>(l.state)];

    const AnimatorController::Transition* chosen = nullptr;
    for (const int index : def.anyStateTransitions) {
        const AnimatorController::Transition& t = def.transitions[static_cast<size_t>(index)];
        if (t.to == l.state && !t.canTransitionToSelf) continue;
        if (t.hasExitTime && !ExitTimeReached(t, s, l)) continue;
        if (!ConditionsHold(t)) continue;
        chosen = &t;
        break;
    }
    if (!chosen) {
        for (const int index : s.transitions) {
            const AnimatorController::Transition& t = def.transitions[static_cast<size_t>(index)];
            if (t.hasExitTime && !ExitTimeReached(t, s, l)) continue;
            if (!ConditionsHold(t)) continue;
            chosen = &t;
            break;
        }
    }
    if (!chosen) return;
    for (const AnimatorController::Condition& c : chosen->conditions)
        if (c.mode == Mode::Trigger) usedTriggers_[static_cast<size_t>(c.parameter)] = 1;
    EnterState(layer, chosen->to, chosen->offset);
}

}  // namespace platform
