#pragma once

#include <vector>

namespace platform {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// A curve of keys joined by cubic Hermite segments. Before the first key and after the last
// it clamps, or loops when marked looping (the bob curves are).
class AnimationCurve {
public:
    enum class WrapMode { Clamp, Loop, PingPong };

    std::vector<Keyframe> keys;  // sorted by time
    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keyframes);

    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    void SetLooping(bool loop);
    bool looping() const { return postWrapMode == WrapMode::Loop; }
    void AddKey(Keyframe key);
    float Evaluate(float time) const;
    int length() const { return static_cast<int>(keys.size()); }
};

}  // namespace platform
