/*
 * Keeps the running shakes in the first count_ slots of a fixed array and sums them into one
 * offset per LateUpdate. Shake turns distance into strength and hands a seeded BounceShake to Add;
 * LateUpdate then advances each one, drops the finished and lays the sum on the local pose.
 * TakeBackOffset has to run before the base pose is read, or last frame's offset would become part
 * of it. A list shared by the shakers decides which one Instance returns.
 */
#include "platform/packages/CameraShaker.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

namespace platform {

namespace {

// Enabled shakers, newest last. Game code reaches "the" camera shake through Instance().
std::vector<CameraShaker*>& EnabledShakers() {
    static std::vector<CameraShaker*> shakers;
    return shakers;
}

void Forget(CameraShaker* shaker) {
    auto& list = EnabledShakers();
    list.erase(std::remove(list.begin(), list.end(), shaker), list.end());
}

}  // namespace

CameraShaker* CameraShaker::Instance() {
    const auto& list = EnabledShakers();
    return list.empty() ? nullptr : list.back();
}

bool CameraShaker::ShakeAt(const ShakeParameters& params, Vector3 worldPosition) {
    CameraShaker* shaker = Instance();
    return shaker && shaker->Shake(params, worldPosition);
}

void CameraShaker::OnEnable() {
    // Forgetting first keeps a shaker in the list once and moves it to the back when it is enabled
    // again.
    Forget(this);
    EnabledShakers().push_back(this);
}

void CameraShaker::OnDisable() {
    Forget(this);
    // A camera switched off leaves at rest, with nothing left to play when it comes back.
    TakeBackOffset();
    StopAll();
}

void CameraShaker::OnDestroy() { Forget(this); }

float CameraShaker::StrengthAt(Vector3 worldPosition) const {
    const float d = Vector3::Distance(transform().position(), worldPosition);
    if (!std::isfinite(d)) return 0.0f;
    if (d <= fullStrengthDistance) return 1.0f;
    if (d >= maxDistance) return 0.0f;
    // With the default distances of 2 and 30, a shake 16 metres away gets 1 - 14 / 28 = 0.5. If
    // maxDistance is not above fullStrengthDistance, one of the two returns above catches every
    // distance, so this never divides by zero.
    return 1.0f - (d - fullStrengthDistance) / (maxDistance - fullStrengthDistance);
}

bool CameraShaker::Shake(const ShakeParameters& params, Vector3 worldPosition) {
    const float strength = StrengthAt(worldPosition);
    // Written as negated comparisons so that a NaN is refused too. A refused shake does not
    // advance started_, so it leaves the seeds of later ones unchanged.
    if (!(strength > 0.0f) || !(params.magnitude > 0.0f) || !(params.duration > 0.0f)) return false;
    // Each shake draws its own directions, from the shaker's seed and how many came before.
    const uint32_t shakeSeed = seed * 2654435761u + (++started_) * 40503u;
    Add(BounceShake(params, strength, shakeSeed));
    return true;
}

void CameraShaker::Add(const BounceShake& shake) {
    if (count_ < kMaxShakes) {
        shakes_[static_cast<size_t>(count_++)] = shake;
        return;
    }
    // Replacing a shake breaks the slots' age order, so the oldest is found by elapsed time; on a
    // tie the lowest slot goes.
    int oldest = 0;
    for (int i = 1; i < count_; ++i)
        if (shakes_[static_cast<size_t>(i)].elapsed() > shakes_[static_cast<size_t>(oldest)].elapsed()) oldest = i;
    shakes_[static_cast<size_t>(oldest)] = shake;
}

// The pose is not touched here: an offset already laid on it stays until TakeBackOffset runs, in
// the next LateUpdate or in OnDisable.
void CameraShaker::StopAll() {
    count_ = 0;
    positionOffset = Vector3::zero();
    rotationOffset = Vector3::zero();
}

void CameraShaker::TakeBackOffset() {
    if (!applied_) return;
    // Only what is still our own doing: a pose someone set since is theirs to keep.
    Transform& t = transform();
    // Position and rotation are judged apart, so code that set only the rotation still gets the
    // shake's position offset removed.
    if (t.localPosition == appliedPosition_) t.localPosition = basePosition_;
    if (t.localRotation == appliedRotation_) t.localRotation = baseRotation_;
    applied_ = false;
}

void CameraShaker::LateUpdate() {
    TakeBackOffset();
    Transform& t = transform();
    basePosition_ = t.localPosition;
    baseRotation_ = t.localRotation;

    const float dt = Time::deltaTime();
    Vector3 position;
    Vector3 rotation;
    int kept = 0;
    for (int i = 0; i < count_; ++i) {
        BounceShake& shake = shakes_[static_cast<size_t>(i)];
        shake.Advance(dt);
        if (shake.finished()) continue;
        position += shake.positionOffset();
        rotation += shake.rotationOffset();
        // Closes the gaps in place: if the middle one of three has finished, the third moves to
        // slot 1 and kept ends at 2.
        if (kept != i) shakes_[static_cast<size_t>(kept)] = shake;
        ++kept;
    }
    count_ = kept;
    positionOffset = position;
    rotationOffset = rotation;
    // applied_ stays false here, so the pose remains as TakeBackOffset left it.
    if (count_ == 0) return;

    t.localPosition = basePosition_ + position;
    t.localRotation = baseRotation_ * Quaternion::Euler(rotation);
    appliedPosition_ = t.localPosition;
    appliedRotation_ = t.localRotation;
    applied_ = true;
}

}  // namespace platform
