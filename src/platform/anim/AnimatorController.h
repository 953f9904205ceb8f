#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/AssetError.h"
#include "platform/core/MessageTable.h"
#include "platform/math/Quaternion.h"

namespace platform {

class AssetReader;

// An animation controller asset: the parameters an animator exposes to game code and, per
// layer, a state machine of clips. It is read once and never changes afterwards, so every
// animator that plays it shares one instance (see Animator::SetController).
//
// The asset format is described in docs/anim-render.md; Load refuses a bad file with the
// usual one-line error and leaves its output untouched.
class AnimatorController {
public:
    enum class ParameterType { Float, Int, Bool, Trigger };

    struct Parameter {
        std::string name;
        ParameterType type = ParameterType::Bool;
        float defaultFloat = 0.0f;
        int defaultInt = 0;
        bool defaultBool = false;
    };

    enum class ConditionMode {
        True,       // bool is set
        False,      // bool is clear
        Greater,    // float or int above threshold
        Less,       // float or int below threshold
        Equals,     // int equal to value
        NotEquals,  // int not equal to value
        Trigger,    // trigger is set; a transition that fires consumes it
    };

    struct Condition {
        int parameter = 0;  // index into parameters
        ConditionMode mode = ConditionMode::True;
        float threshold = 0.0f;  // Greater and Less
        int value = 0;           // Equals and NotEquals
    };

    // A clip event: at `time` seconds into the clip the animator sends `call` to its object,
    // with the optional argument.
    struct Event {
        float time = 0.0f;
        std::string call;
        MessageArg::Kind argKind = MessageArg::Kind::None;
        int intArg = 0;
        float floatArg = 0.0f;
        std::string stringArg;
        // Sent only while the layer's weight is at least this (0: always, even at weight 0).
        float minWeight = 0.0f;

        MessageArg Arg() const;
    };

    // One key of a bone's rotation: its local rotation at `time` seconds into the clip.
    struct RotationKey {
        float time = 0.0f;
        Quaternion rotation;
    };

    // The keyed local rotation of one bone (a track of the controller) over a clip, sampled
    // between keys by spherical interpolation and held before the first and after the last.
    struct RotationCurve {
        int track = 0;  // index into tracks
        std::vector<RotationKey> keys;  // sorted by time, at least one

        Quaternion Sample(float time) const;
    };

    struct State {
        std::string name;
        float length = 1.0f;  // clip length in seconds, > 0
        bool loop = false;
        float speed = 1.0f;
        std::vector<Event> events;     // sorted by time (file order among equal times)
        std::vector<RotationCurve> rotations;  // bones this clip poses
        std::vector<int> transitions;  // indices into the layer's transitions, file order
    };

    struct Transition {
        static constexpr int kAnyState = -1;
        int from = kAnyState;  // a state index, or kAnyState
        int to = 0;
        std::vector<Condition> conditions;  // all must hold
        bool hasExitTime = false;
        float exitTime = 1.0f;   // normalised time of the source state
        float duration = 0.0f;   // seconds; playback switches at once (kept for drawing)
        float offset = 0.0f;     // normalised time the destination starts at
        bool canTransitionToSelf = false;  // any-state transitions only
    };

    struct Layer {
        std::string name;
        float defaultWeight = 1.0f;
        int defaultState = 0;
        std::vector<State> states;
        std::vector<Transition> transitions;
        std::vector<int> anyStateTransitions;  // indices into transitions, file order
    };

    std::string name;  // the asset name it was loaded from
    std::vector<Parameter> parameters;
    std::vector<Layer> layers;
    // The bones any clip poses, by path below the animator's object ("Spine/Arm_R") or by a
    // plain name found anywhere below it; each is bound once per animator.
    std::vector<std::string> tracks;

    // Index lookups; -1 when there is none of that name.
    int FindParameter(std::string_view parameterName) const;
    int FindLayer(std::string_view layerName) const;
    int FindState(int layer, std::string_view stateName) const;
    int FindTrack(std::string_view bone) const;

    // Reads assets/<assetName>. On failure out is left as it was.
    static AssetError Load(std::string_view assetName, AnimatorController& out);
    // Reads an already opened asset (tests read from strings).
    static AssetError Read(const AssetReader& file, AnimatorController& out);
    // Loads into a shared, immutable controller; null (and the error) on failure.
    static std::shared_ptr<const AnimatorController> LoadShared(std::string_view assetName, AssetError& error);
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace platform
