/*
 * Weeds the suspect's memory in one pass: a record whose object carries neither SwatAI nor Player
 * is kept here.
 */
#include "perception/SuspectAISensoryMemory.h"

#include "player/Player.h"
#include "squad/SwatAI.h"

void SuspectAISensoryMemory::ForgetVariant() {
    RemoveIf([](const AIMemory& r) {
        const platform::GameObject* object = r.target.get();
        // The officer test decides alone: an object with a SwatAI never reaches the player test.
        if (const SwatAI* officer = object->GetComponent<SwatAI>()) return !officer->isAlive;
        const Player* player = object->GetComponent<Player>();
        return player && !player->isAlive;
    });
}
