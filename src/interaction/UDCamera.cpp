#include "interaction/UDCamera.h"

#include "platform/assets/FieldTable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

const platform::FieldTable& UDCamera::Fields() {
    static const platform::FieldTable table = platform::FieldTable::Of<UDCamera>("UDCamera")
        .Float("fadeInTimer", &UDCamera::fadeInTimer, {.min = 0.0, .max = 10.0, .unit = "s"});
    return table;
}

void UDCamera::OnEnable() { StartSequence(Fade()); }

platform::Sequence UDCamera::Fade() {
    if (VolumeObject) VolumeObject->SetActive(true);
    float elapsed = 0.0f;
    while (elapsed <= fadeInTimer) {
        co_await platform::NextFrame{};
        elapsed += platform::Time::deltaTime();
    }
    if (VolumeObject) VolumeObject->SetActive(false);
}
