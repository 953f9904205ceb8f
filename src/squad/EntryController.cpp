/*
 * Finds the door's DoorMain and asks its plane which side a point lies on; missing pieces answer
 * false.
 */
#include "squad/EntryController.h"

#include "interaction/DoorMain.h"
#include "platform/core/GameObject.h"

bool EntryController::GetDoorSide(platform::Vector3 position) const {
    const platform::GameObject* object = door.get();
    const DoorMain* main = object ? object->GetComponent<DoorMain>() : nullptr;
    return main && main->plane.GetSide(position);
}
