#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/PostProcessProfile.h"

namespace platform {
class PostProcessVolume;
}

// The under-door view's camera-feed look: colour grading and film grain from its volume's
// profile, on exactly while the view is on.
class DoorCamera : public platform::Component {
public:
    platform::Ref<platform::PostProcessVolume> postProcessVolume;
    // Taken from the volume's profile when the component wakes; the profile is held, so these
    // stay valid for the component's life.
    platform::ColorGradingSettings* colorGrading = nullptr;
    platform::GrainSettings* grain = nullptr;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Switch(bool on);
    platform::PostProcessProfilePtr profile_;
};
