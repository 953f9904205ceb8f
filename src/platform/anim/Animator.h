#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorStateInfo.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"

namespace platform {

// Plays an animator controller: holds its parameter values, and per layer a weight and the
// state being played with its time. The Animation service advances every active animator once
// a frame, after delayed calls and sequences:
//
//   1. each layer's state time moves on by frame time x speed x the state's speed, and the
//      clip events passed over (also across a loop, several in one frame) are sent by name to
//      this object, earliest first, layers in order;
//   2. each layer then takes at most one transition: its any-state transitions first, then
//      those of its current state, in file order; the first whose conditions all hold and
//      whose exit time has come wins, and the destination starts at the transition's offset;
//   3. the triggers that fired transitions are cleared.
//
//   4. the bones the clips key (the controller's tracks, found below this object when the
//      animator first plays) are posed: each starts from the local rotation it had then,
//      and every layer in order whose state keys it blends its sample over the result by
//      the layer's weight (the base layer counts as weight 1). A bone keyed by no playing
//      state returns to that rest rotation.
//
// Parameters set during a frame are seen by that frame's step 2. A disabled or deactivated
// animator stands still and returns to its default states, weights and parameter values as it
// goes off, so it plays again from there (weapons switched off and on again rely on it); what
// is set while it is off, or by a parent's OnEnable in the activation that wakes it, is kept.
class Animator : public Component {
public:
    static constexpr float kKeepTime = -INFINITY;

    // Multiplies the speed of every layer. Not reset by reactivation.
    float speed = 1.0f;

    Animator();
    ~Animator() override;

    // Plays this controller from its defaults (null: plays nothing, every call is ignored).
    void SetController(AnimatorControllerPtr controller);
    const AnimatorControllerPtr& controller() const { return controller_; }

    // Parameters by name. An unknown name or a parameter of another type is ignored with a
    // warning, and reads give 0 / false.
    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetBool(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool IsParameterSet(std::string_view triggerName) const;  // a trigger waiting to be used

    int layerCount() const;
    int GetLayerIndex(std::string_view layerName) const;
    // Weights are kept in [0, 1]; a non-finite weight is ignored. Invalid layers: ignored / 0.
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;

    // Jumps to a state. layer -1 takes the first layer that has a state of that name.
    // normalizedTime kKeepTime leaves a state that is already playing where it is and starts
    // any other state from 0. Unknown names are ignored with a warning.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);

    // Back to the default states, weights and parameter values.
    void Rebind();

    // One frame of playback (the Animation service calls it with the frame's time).
    void Advance(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Animation;

    union Value {
        float f;
        int i;
        bool b;
    };

    struct LayerState {
        int state = 0;
        double time = 0.0;        // seconds into the state, growing past the clip length
        double previousTime = 0.0;  // before this frame's advance, for exit times
        float weight = 1.0f;
        bool entered = true;      // events at the entry time are still due
        uint32_t generation = 0;  // changes whenever the state is switched
    };

    int Parameter(std::string_view name, AnimatorController::ParameterType type) const;
    void BindBones();
    void PoseBones();
    void EnterState(int layer, int state, float normalizedTime);
    void AdvanceLayer(int layer, float deltaTime);
    bool SendEvents(int layer, const AnimatorController::State& state, double from, double to, bool fromInclusive);
    bool ConditionsHold(const AnimatorController::Transition& t) const;
    bool ExitTimeReached(const AnimatorController::Transition& t, const AnimatorController::State& s,
                         const LayerState& l) const;
    void TakeTransition(int layer);

    AnimatorControllerPtr controller_;
    std::vector<Value> values_;
    std::vector<uint8_t> usedTriggers_;
    std::vector<LayerState> layers_;
    std::vector<int> trackSlot_;         // per track: its bone in bones_, -1 when none was found
    std::vector<Ref<Transform>> bones_;  // each bound bone once
    std::vector<Quaternion> restPose_;   // per bone, as bound
    std::vector<Quaternion> pose_;       // per bone, this frame's blend
    bool bonesBound_ = false;
    bool playing_ = false;       // enabled and registered with the Animation service
    int registryIndex_ = -1;     // slot in the Animation service
};

}  // namespace platform
