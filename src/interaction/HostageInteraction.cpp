#include "interaction/HostageInteraction.h"

#include "player/Player.h"
#include "suspects/Hostage.h"

const platform::MessageTable& HostageInteraction::Messages() {
    static const platform::MessageTable table =
        platform::MessageTable().Add("StartAnimation", &HostageInteraction::StartAnimation);
    return table;
}

// Refused while the player reloads or has the weapon away, so a second press before the
// arrest has run finds it holstered and does nothing.
void HostageInteraction::Interact() {
    Player* p = player.get();
    if (!p || p->reloading || p->holster) return;
    p->HolsterWeapon();
    p->arresting = true;
    Invoke("StartAnimation", kStateDelay);
    p->ScheduleArrestHandOff();
}

void HostageInteraction::StartAnimation() {
    if (Hostage* person = hostage.get()) person->hostageState = HostageState::arrested;
}
