#pragma once

#include "interaction/Interactable.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform
class DoorMain;

// The under-door camera of one door, acted on by a hold: the first completed hold places the
// device under the door on the player's side and switches the player into the under-door view;
// the next takes it away. The hold is offered only while the door is closed.
//
// The side comes from the player's side flag: true takes (udcPoint, cameraPoint, y1), false
// (udcPoint2, cameraPoint2, y2). The yaw is written as a local rotation of the device and of the
// rig, so both parents must share one world yaw. Should the door stop being closed while the
// view is on (someone opens it), the view ends at once: the hold that would end it is no longer
// offered.
class UDC : public Interactable {
public:
    platform::Ref<platform::Transform> udcPoint;
    platform::Ref<platform::Transform> udcPoint2;
    platform::Ref<platform::GameObject> udc;       // the device, shown while in use
    bool udcEnabled = false;
    platform::Ref<platform::Transform> udcCamera;  // the view's rig
    platform::Ref<platform::Transform> cameraPoint;
    platform::Ref<platform::Transform> cameraPoint2;
    platform::Ref<DoorMain> door;
    float y1 = 0.0f;                               // deg, from the positive side
    float y2 = 180.0f;                             // deg, from the negative side

    void Update() override;

protected:
    void HoldInteract() override;

private:
    void SwitchOff();
    void SwitchOn();
};
