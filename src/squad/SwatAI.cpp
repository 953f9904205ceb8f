#include "squad/SwatAI.h"

void SwatAI::TakeDamage(float damage) {
    if (!isAlive) return;
    health -= damage;
    if (health <= 0.0f) isAlive = false;
}
