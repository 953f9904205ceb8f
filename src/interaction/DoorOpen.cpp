/*
 * Derives the prompt from the door's closed flag and hands presses to the door.
 */
#include "interaction/DoorOpen.h"

#include "interaction/DoorMain.h"

void DoorOpen::Update() {
    if (!door) return;
    SetMessage(door->closed ? "Open" : "Close");
}

void DoorOpen::Interact() {
    if (door) door->OpenInteractDoor();
}
