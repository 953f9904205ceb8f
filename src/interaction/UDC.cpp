/*
 * Toggles the under-door view on each completed hold. Update derives the offer from the door every
 * frame, and udcEnabled decides whether a hold calls SwitchOn or SwitchOff; those two keep the
 * flag, the device's visibility and the player's usingUDC in step.
 */
#include "interaction/UDC.h"

#include "interaction/DoorMain.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "player/Player.h"

using platform::Vector3;

void UDC::Update() {
    canInteract = door && door->closed;
    // Tests the offer computed just above, so a view left on is closed in the same frame the door
    // stops being closed.
    if (udcEnabled && !canInteract) SwitchOff();
}

void UDC::HoldInteract() {
    if (udcEnabled)
        SwitchOff();
    else
        SwitchOn();
}

void UDC::SwitchOff() {
    udcEnabled = false;
    if (udc) udc->SetActive(false);
    if (player) player->usingUDC = false;
}

void UDC::SwitchOn() {
    udcEnabled = true;
    // With no player the side counts as negative, which selects the second set of points and y2.
    const bool positive = player && player->positive;
    const platform::Ref<platform::Transform>& devicePoint = positive ? udcPoint : udcPoint2;
    const platform::Ref<platform::Transform>& rigPoint = positive ? cameraPoint : cameraPoint2;
    const float yaw = positive ? y1 : y2;
    if (udc) {
        if (devicePoint) udc->transform().SetPosition(devicePoint->position());
        udc->transform().SetLocalEulerAngles(Vector3(0.0f, yaw, 0.0f));
    }
    if (udcCamera) {
        if (rigPoint) udcCamera->SetPosition(rigPoint->position());
        udcCamera->SetLocalEulerAngles(Vector3(0.0f, yaw, 0.0f));
    }
    // Shown only after it has been placed and turned, so it does not appear at its previous pose.
    if (udc) udc->SetActive(true);
    if (player) player->usingUDC = true;
}
