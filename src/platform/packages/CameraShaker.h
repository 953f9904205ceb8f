#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/packages/BounceShake.h"
#include "platform/packages/ShakeParameters.h"

namespace platform {

// Shakes the object it sits on (the camera, or a pivot of its own above it). Shakes start at a
// world position and are weaker the farther that is from this object: full strength within
// fullStrengthDistance, fading in a straight line to nothing at maxDistance, and not started
// at all beyond it. Several shakes at once add up.
//
// Each LateUpdate takes back last frame's offset, then lays this frame's on top of the local
// pose, so the object never drifts and whatever else sets its pose in the frame still does.
// Shakes run on game time: while the time scale is 0 the camera holds still where it is.
// Put it on an object of its own when other code reads that object's local angles back.
class CameraShaker : public Component {
public:
    static constexpr int kMaxShakes = 16;

    // editor
    float fullStrengthDistance = 2.0f;   // metres
    float maxDistance = 30.0f;           // metres
    uint32_t seed = 1;                   // swing directions; the same seed replays the same shakes

    // run time: the offset laid on the pose this frame
    Vector3 positionOffset;
    Vector3 rotationOffset;   // degrees, as Euler angles on top of the local rotation

    // The shaker enabled most recently, or null.
    static CameraShaker* Instance();
    // Starts a shake on Instance(), if there is one; false when nothing shook.
    static bool ShakeAt(const ShakeParameters& params, Vector3 worldPosition);

    // Starts a shake; false when it is too far away or too weak to move anything.
    bool Shake(const ShakeParameters& params, Vector3 worldPosition);
    // Adds a shake made elsewhere (a replay). When all slots are busy the oldest gives way.
    void Add(const BounceShake& shake);
    // How strongly a shake at this world position reaches this object, 0..1.
    float StrengthAt(Vector3 worldPosition) const;
    int activeShakes() const { return count_; }
    void StopAll();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;
    // After everything else has placed the camera this frame.
    int UpdateOrder() const override { return 1000; }

private:
    void TakeBackOffset();

    std::array<BounceShake, kMaxShakes> shakes_{};
    int count_ = 0;
    uint32_t started_ = 0;
    bool applied_ = false;
    Vector3 basePosition_;
    Quaternion baseRotation_;
    Vector3 appliedPosition_;
    Quaternion appliedRotation_;
};

}  // namespace platform
