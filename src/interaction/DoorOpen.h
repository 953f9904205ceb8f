#pragma once

#include "interaction/Interactable.h"

class DoorMain;

// Opens and closes a door on a press. Its prompt reads "Open" while the door is closed and
// "Close" otherwise; on a half-open door the press opens it fully.
class DoorOpen : public Interactable {
public:
    platform::Ref<DoorMain> door;

    void Update() override;

protected:
    void Interact() override;
};
