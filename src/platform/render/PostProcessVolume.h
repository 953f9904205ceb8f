#pragma once

#include "platform/core/Component.h"
#include "platform/render/PostProcessProfile.h"

namespace platform {

// Applies a profile of screen effects: everywhere when global, else to cameras inside the
// object's colliders (the drawing pass decides). Higher priority wins where volumes overlap.
class PostProcessVolume : public Component {
public:
    PostProcessProfilePtr profile = std::make_shared<PostProcessProfile>();
    bool isGlobal = true;
    float weight = 1.0f;    // 0 to 1
    float priority = 0.0f;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
