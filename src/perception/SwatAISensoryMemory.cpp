/*
 * Weeds the officer's memory in three passes over the records, each with one reason to forget; a
 * record whose object has no EnemyAI survives them all.
 */
#include "perception/SwatAISensoryMemory.h"

#include "suspects/EnemyAI.h"

namespace {

// Null when the target carries no EnemyAI, which each pass checks before reading the state.
const EnemyAI* SuspectOf(const AIMemory& r) { return r.target->GetComponent<EnemyAI>(); }

}  // namespace

void SwatAISensoryMemory::ForgetVariant() {
    RemoveIf([](const AIMemory& r) {
        const EnemyAI* s = SuspectOf(r);
        return s && s->isDead;
    });
    RemoveIf([](const AIMemory& r) {
        const EnemyAI* s = SuspectOf(r);
        return s && s->enemyState == EnenmyState::surrender;
    });
    RemoveIf([](const AIMemory& r) {
        const EnemyAI* s = SuspectOf(r);
        return s && s->enemyState == EnenmyState::arrested;
    });
}
