#include "interaction/PickUpGun.h"

#include "mission/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

// Removal waits for the frame's end; the gun stops offering itself now, so nothing secures it twice.
void PickUpGun::Interact() {
    if (!canInteract) return;
    canInteract = false;
    if (GameManager* manager = GameManager::instance.get()) manager->weaponsSecured += 1;
    platform::Destroy(&gameObject());
}
