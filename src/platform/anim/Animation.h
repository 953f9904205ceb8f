#pragma once

#include <vector>

#include "platform/core/EngineService.h"

namespace platform {

class Animator;
class Engine;

// Advances every active animator once a frame, at the animation step (after delayed calls
// and sequences, before navigation). Skipped while time stands still.
//
// Clip events run game code in the middle of the walk, and that code may switch objects on
// and off or create new animators: an animator that leaves during the walk is skipped from
// then on, and one that joins starts playing next frame.
class Animation final : public EngineService {
public:
    static constexpr ServiceSlot kSlot = ServiceSlot::Animation;
    Animation();
    ~Animation() override;

    static Animation& Of(Engine& engine);

    void Register(Animator& animator);
    void Unregister(Animator& animator);
    int animatorCount() const { return live_; }

    void OnAnimation(float deltaTime) override;

private:
    void Compact();

    std::vector<Animator*> animators_;
    int live_ = 0;
    bool walking_ = false;
    bool holes_ = false;
};

}  // namespace platform
