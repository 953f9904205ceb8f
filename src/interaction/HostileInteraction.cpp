/*
 * Runs a suspect's arrest in two steps: the press marks the suspect and player at once, and a
 * delayed call changes the suspect's state.
 */
#include "interaction/HostileInteraction.h"

#include "player/Player.h"
#include "suspects/EnemyAI.h"

const platform::MessageTable& HostileInteraction::Messages() {
    static const platform::MessageTable table =
        platform::MessageTable().Add("StartAnimation", &HostileInteraction::StartAnimation);
    return table;
}

void HostileInteraction::Start() {
    canInteract = false;
    SetMessage("Arrest");
}

void HostileInteraction::Interact() {
    Player* p = player.get();
    // The holster test turns away a second press while the first arrest has the weapon put away.
    if (!p || p->reloading || p->holster) return;
    p->HolsterWeapon();
    if (EnemyAI* suspect = hostile.get()) suspect->arrested = true;
    p->arresting = true;
    Invoke("StartAnimation", kStateDelay);
    p->ScheduleArrestHandOff();
}

void HostileInteraction::StartAnimation() {
    // Looked up again because the suspect may have gone during the delay.
    if (EnemyAI* suspect = hostile.get()) suspect->enemyState = EnenmyState::arrested;
}
