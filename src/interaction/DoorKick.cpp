/*
 * Decides each frame whether the kick is offered; a press starts the camera, door and weapon
 * sequences side by side and schedules the impact sound.
 */
#include "interaction/DoorKick.h"

#include "interaction/DoorMain.h"
#include "platform/assets/FieldTable.h"
#include "player/Player.h"

const platform::MessageTable& DoorKick::Messages() {
    static const platform::MessageTable table = platform::MessageTable().Add("PlayKickSound", &DoorKick::PlayKickSound);
    return table;
}

const platform::FieldTable& DoorKick::Fields() {
    static const platform::FieldTable table = platform::FieldTable::Of<DoorKick>("DoorKick")
        .Float("kickVolume", &DoorKick::kickVolume, {.min = 0.0, .max = 1.0, .unit = "0..1"});
    return table;
}

void DoorKick::Update() { canInteract = door && door->closed && player && !player->isCrouching; }

void DoorKick::Interact() {
    if (!door || !player) return;
    player->kicking = true;
    StartSequence(player->KickDoorCam());
    // No lock test is needed: the breach motion clears isLocked itself after its 0.45 s wait, 0.05
    // s after the sound.
    StartSequence(door->PlayerBreachDoor(player->positive));
    StartSequence(player->WeaponUp());
    Invoke("PlayKickSound", kImpactDelay);
}

void DoorKick::PlayKickSound() {
    if (door) door->PlaySound(DoorMain::kBreachSound, kickVolume);
}
