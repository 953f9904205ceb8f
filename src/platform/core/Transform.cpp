/*
 * Keeps a pose relative to the parent and derives the world pose on demand. Writing a local field
 * calls PoseChanged, which marks the transform and its descendants stale; a world read then runs
 * the matching Refresh function, which recomputes that one value and clears the marks up the
 * parent chain. World setters convert into the parent's space and write the local fields, so they
 * take the same path. Two flags cooperate: stale_ tells which cached values are old, while marked_
 * lets repeated writes stop early.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"

namespace platform {

// The cached values are computed exactly as a walk up the parents computes them, operation
// for operation, so a cached read equals an uncached one bit for bit.

void Transform::PoseChanged() {
    // Several writes between two reads cost one walk: later ones find the mark and leave
    // poseVersion_ alone, so the version does not count writes.
    if (marked_) return;
    marked_ = true;
    stale_ = kAll;
    ++poseVersion_;
    for (Transform* child : children_) child->PoseChanged();
}

// An unmarked transform has unmarked parents, so the climb ends at the first one. Without this
// step a later change to a parent would stop at the old mark and leave the value just cached in
// use.
void Transform::Unmark() const {
    for (const Transform* t = this; t && t->marked_; t = t->parent_) t->marked_ = false;
}

Vector3 Transform::WalkPosition() const {
    return parent_ ? parent_->TransformPoint(localPosition) : static_cast<Vector3>(localPosition);
}

Quaternion Transform::WalkRotation() const {
    Quaternion q = localRotation;
    for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation * q;
    return q;
}

// Multiplies component by component and ignores rotation, so under rotated, unevenly scaled
// parents the result is only an approximation.
Vector3 Transform::WalkScale() const {
    Vector3 s = localScale;
    for (const Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(p->localScale, s);
    return s;
}

// Reads no cache, so CheckCache can use it as a reference. The grouping is (root * parent) *
// local, the same as in RefreshMatrix; another grouping could round differently.
Matrix4x4 Transform::WalkMatrix() const {
    const Matrix4x4 local = Matrix4x4::TRS(localPosition, localRotation, localScale);
    return parent_ ? parent_->WalkMatrix() * local : local;
}

// Clears only its own bit; the other world values stay stale until they are read.
void Transform::RefreshPosition() const {
    worldPosition_ = WalkPosition();
    stale_ &= static_cast<uint8_t>(~kPosition);
    Unmark();
}

void Transform::RefreshRotation() const {
    worldRotation_ = WalkRotation();
    stale_ &= static_cast<uint8_t>(~kRotation);
    Unmark();
}

void Transform::RefreshScale() const {
    worldScale_ = WalkScale();
    stale_ &= static_cast<uint8_t>(~kScale);
    Unmark();
}

void Transform::RefreshMatrix() const {
    // The parent's cached matrix is the product a walk would form first.
    const Matrix4x4 local = Matrix4x4::TRS(localPosition, localRotation, localScale);
    worldMatrix_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    stale_ &= static_cast<uint8_t>(~kMatrix);
    Unmark();
}

#ifndef NDEBUG
namespace {
template <class T>
bool SameBits(const T& a, const T& b) {
    // Compares bytes, so 0.0 and -0.0 differ while a NaN matches an identical NaN.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

void Transform::CheckCache() const {
    // Values still marked stale are skipped, as the next read recomputes them.
    const bool same = ((stale_ & kPosition) || SameBits(worldPosition_, WalkPosition())) &&
                      ((stale_ & kRotation) || SameBits(worldRotation_, WalkRotation())) &&
                      ((stale_ & kScale) || SameBits(worldScale_, WalkScale())) &&
                      ((stale_ & kMatrix) || SameBits(worldMatrix_, WalkMatrix()));
    if (same) return;
    std::fprintf(stderr, "Transform '%s': a cached world pose differs from its parents' (a local value "
                         "written one component at a time is not seen)\n", gameObject().name.c_str());
    std::abort();
}
#endif

void Transform::SetPosition(Vector3 worldPosition) {
    localPosition = parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition;
}

void Transform::SetRotation(Quaternion worldRotation) {
    // World rotation is parent * local, so the parent's inverse goes on the left.
    localRotation = parent_ ? Quaternion::Inverse(parent_->rotation()) * worldRotation : worldRotation;
}

void Transform::SetPositionAndRotation(Vector3 worldPosition, Quaternion worldRotation) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
}

Vector3 Transform::localEulerAngles() const {
    // One rotation has many Euler forms, so the angles last set are returned while the rotation
    // still equals the one they produced. Setting 370 degrees reads back as 10.
    if (hasEulerHint_ && localRotation == eulerHintFor_) return eulerHint_;
    return localRotation.eulerAngles();
}

void Transform::SetLocalEulerAngles(Vector3 degrees) {
    localRotation = Quaternion::Euler(degrees);
    eulerHint_ = {Mathf::WrapAngle(degrees.x), Mathf::WrapAngle(degrees.y), Mathf::WrapAngle(degrees.z)};
    eulerHintFor_ = localRotation;
    hasEulerHint_ = true;
}

Vector3 Transform::eulerAngles() const {
    // The stored angles are local, so they serve as world angles only without a parent.
    return parent_ ? rotation().eulerAngles() : localEulerAngles();
}

void Transform::SetEulerAngles(Vector3 degrees) {
    if (!parent_) {
        SetLocalEulerAngles(degrees);
        return;
    }
    SetRotation(Quaternion::Euler(degrees));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Refuse cycles: an object cannot become its own descendant.
    for (const Transform* p = newParent; p; p = p->parent_)
        if (p == this) return;
    // The world pose must be read before the links change, as it depends on the old parents.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    }
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    // Under a new parent the world pose is new even where the local one stays.
    marked_ = false;
    // Reaches the descendants too, whose world poses also depend on the new parent.
    PoseChanged();
    if (worldPositionStays) {
        SetPositionAndRotation(worldPos, worldRot);
        const Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        // Divides out the new parent's scale: world 6 under a parent of 2 gives local 3. Where the
        // parent's scale is 0 the world value is stored as it is, avoiding a division by zero.
        localScale = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                      ps.z != 0 ? worldScale.z / ps.z : worldScale.z};
    }
    // An object without a parent counts as having an active one.
    gameObject().RefreshActivity(!parent_ || parent_->gameObject().activeInHierarchy());
}

// Descends one name at a time: "Arm/Hand" looks for "Arm" among the children, then "Hand" below
// it. The first child with a matching name is taken without backtracking, so a second "Arm" is not
// tried. An empty path gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* c : at->children_)
            if (c->gameObject().name == name) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        // Must come before remove_prefix: npos + 1 wraps to 0, which would leave the last name to
        // be searched again one level down.
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(at == this ? nullptr : at);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    const Transform* t = this;
    while (t) {
        // Scale, then rotate, then move, from the innermost level outwards; the inverse undoes
        // these in reverse.
        p = t->localRotation * Vector3::Scale(t->localScale, p) + t->localPosition;
        t = t->parent_;
    }
    return p;
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    // The outermost parent is undone first, by recursion.
    if (parent_) p = parent_->InverseTransformPoint(p);
    const Vector3 local = Quaternion::Inverse(localRotation) * (p - localPosition);
    // An axis scaled to 0 cannot be inverted and gives 0.
    return {localScale.x != 0 ? local.x / localScale.x : 0.0f, localScale.y != 0 ? local.y / localScale.y : 0.0f,
            localScale.z != 0 ? local.z / localScale.z : 0.0f};
}

Vector3 Transform::TransformVector(Vector3 v) const {
    const Transform* t = this;
    while (t) {
        v = t->localRotation * Vector3::Scale(t->localScale, v);
        t = t->parent_;
    }
    return v;
}

Vector3 Transform::InverseTransformVector(Vector3 v) const {
    if (parent_) v = parent_->InverseTransformVector(v);
    const Vector3 local = Quaternion::Inverse(localRotation) * v;
    return {localScale.x != 0 ? local.x / localScale.x : 0.0f, localScale.y != 0 ? local.y / localScale.y : 0.0f,
            localScale.z != 0 ? local.z / localScale.z : 0.0f};
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
    const Vector3 d = worldPosition - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays.
    if (d.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
    const Quaternion q = Quaternion::Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes; on the left, about the world's.
    if (relativeTo == Space::Self)
        localRotation = localRotation * q;
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(Vector3 axis, float degrees, Space relativeTo) {
    const Quaternion q = Quaternion::AngleAxis(degrees, axis);
    if (relativeTo == Space::Self)
        localRotation = localRotation * q;
    else
        SetRotation(q * rotation());
}

// In Self space the offset is rotated but not scaled, so a length of 1 moves one world unit even
// under scaled parents.
void Transform::Translate(Vector3 translation, Space relativeTo) {
    if (relativeTo == Space::Self)
        SetPosition(position() + TransformDirection(translation));
    else
        SetPosition(position() + translation);
}

}  // namespace platform
