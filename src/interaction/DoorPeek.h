#pragma once

#include "interaction/Interactable.h"

class DoorMain;

// Swings a door a little to look through, and back, on a press. It offers its action unless the
// door is open; the prompt reads "Peek" while the door is closed and "Close" otherwise. Its
// collider is tagged "peekDoor": the breaching shotgun finds the door through it.
class DoorPeek : public Interactable {
public:
    platform::Ref<DoorMain> door;

    void Update() override;

protected:
    void Interact() override;
};
