/*
 * Follows the door's flags each frame; a half-open door still accepts the press.
 */
#include "interaction/DoorPeek.h"

#include "interaction/DoorMain.h"

void DoorPeek::Update() {
    if (!door) return;
    canInteract = !door->opened;
    SetMessage(door->closed ? "Peek" : "Close");
}

void DoorPeek::Interact() {
    if (door) door->PeekInteractDoor();
}
