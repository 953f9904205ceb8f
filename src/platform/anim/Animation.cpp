#include "platform/anim/Animation.h"

#include <memory>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"

namespace platform {

Animation::Animation() { animators_.reserve(256); }

Animation::~Animation() {
    // Animators outlive the service only while the engine tears down; they must not call back.
    for (Animator* a : animators_)
        if (a) a->registryIndex_ = -1;
}

Animation& Animation::Of(Engine& engine) { return *engine.Service<Animation>(); }

void Animation::Register(Animator& animator) {
    if (animator.registryIndex_ >= 0) return;
    animator.registryIndex_ = static_cast<int>(animators_.size());
    animators_.push_back(&animator);
    ++live_;
}

void Animation::Unregister(Animator& animator) {
    const int index = animator.registryIndex_;
    if (index < 0) return;
    animator.registryIndex_ = -1;
    --live_;
    if (walking_) {
        // The walk is indexing this list: leave a hole and close it afterwards.
        animators_[static_cast<size_t>(index)] = nullptr;
        holes_ = true;
        return;
    }
    // Erase in place: animators play in the order they became active, so that events of
    // different objects reach game code in a repeatable order.
    animators_.erase(animators_.begin() + index);
    for (size_t i = static_cast<size_t>(index); i < animators_.size(); ++i)
        animators_[i]->registryIndex_ = static_cast<int>(i);
}

void Animation::OnAnimation(float deltaTime) {
    walking_ = true;
    // Animators that join during the walk wait for the next frame.
    const size_t count = animators_.size();
    for (size_t i = 0; i < count; ++i)
        if (Animator* a = animators_[i]) a->Advance(deltaTime);
    walking_ = false;
    if (holes_) Compact();
}

void Animation::Compact() {
    size_t kept = 0;
    for (size_t i = 0; i < animators_.size(); ++i) {
        Animator* a = animators_[i];
        if (!a) continue;
        a->registryIndex_ = static_cast<int>(kept);
        animators_[kept++] = a;
    }
    animators_.resize(kept);
    holes_ = false;
}

}  // namespace platform
