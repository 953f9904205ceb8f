/*
 * Shows the fade object on enabling and hides it from a sequence that resumes once a frame.
 */
#include "interaction/UDCamera.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

void UDCamera::OnEnable() { StartSequence(Fade()); }

platform::Sequence UDCamera::Fade() {
    if (VolumeObject) VolumeObject->SetActive(true);
    float elapsed = 0.0f;
    // Time is tested before each wait: with a 0.5 s timer and 0.2 s frames the fade ends after the
    // third, at 0.6 s, and a timer of 0 still waits one frame.
    while (elapsed <= fadeInTimer) {
        co_await platform::NextFrame{};
        elapsed += platform::Time::deltaTime();
    }
    if (VolumeObject) VolumeObject->SetActive(false);
}
