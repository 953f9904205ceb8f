/*
 * Waits for the debug key, casts a ray from the player's camera and deals a lethal hit to the
 * living suspect whose part it meets first.
 */
#include "suspects/DebugKill.h"

#include "foundation/GameAction.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "player/Player.h"
#include "suspects/BodyCollider.h"
#include "suspects/EnemyAI.h"

void DebugKill::Update() {
    if (platform::Input::GetActionDown(GameAction::DebugKill)) KillUnderCrosshair();
}

bool DebugKill::KillUnderCrosshair() {
    const Player* player = GetComponent<Player>();
    if (!player || !player->worldCamera) return false;
    const platform::Transform& view = *player->worldCamera;
    const uint32_t mask = platform::LayerMask::GetMask({"Default", "Door", "BodyPart"});
    platform::RaycastHit hit;
    if (!platform::Physics::Raycast(view.position(), view.forward(), hit, kReach, mask)) return false;
    const BodyCollider* part = hit.collider->GetComponent<BodyCollider>();
    // The swat flag is tested as well because hostile is true by default and may still be set on
    // an officer's part.
    if (!part || !part->hostile || part->swat || !part->eAi) return false;
    EnemyAI& suspect = *part->eAi;
    if (suspect.isDead) return false;
    // Damage equals the health he has left, say 60 of 100, so one call is enough.
    suspect.TakeDamage(suspect.health, &transform(), false);
    return true;
}
