/*
 * Stores each entering collider's position, whatever its tag, overwriting the previous one.
 */
#include "suspects/EnemyTrigger.h"

#include "platform/physics/Collider.h"

void EnemyTrigger::OnTriggerEnter(platform::Collider& other) { position = other.transform().position(); }
