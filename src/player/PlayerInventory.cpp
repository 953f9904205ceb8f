// The inventory the player starts a mission with.
#include "foundation/StartUpInventory.h"
#include "foundation/Weapon.h"
#include "platform/core/Engine.h"
#include "player/Gun.h"
#include "player/Player.h"

void Player::StartUpEquipment() {
    const StartUpInventory& loadout =
        startUpInventory ? *startUpInventory : gameObject().engine().Record<StartUpInventory>();

    // The primary weapon is matched by the item's display name...
    for (const platform::Ref<platform::GameObject>& object : allWeapons) {
        const Gun* gun = object ? object->GetComponent<Gun>() : nullptr;
        if (gun && gun->weapon && loadout.primaryItem == gun->weapon->itemName) gunsInInventory.push_back(object);
    }
    // ...the secondary by the name of the item asset itself.
    for (const platform::Ref<platform::GameObject>& object : allWeapons) {
        const Gun* gun = object ? object->GetComponent<Gun>() : nullptr;
        if (gun && gun->weapon && loadout.secondaryItem == gun->weapon->name) gunsInInventory.push_back(object);
    }
    if (breachingShotgun) gunsInInventory.push_back(breachingShotgun);
    for (const platform::Ref<platform::GameObject>& object : grenades)
        if (object) gunsInInventory.push_back(object);
    if (syringe) gunsInInventory.push_back(syringe);

    if (gunsInInventory.empty()) return;
    platform::GameObject* first = gunsInInventory.front().get();
    first->SetActive(true);
    currentWeapon = first;
    currentGun = first->GetComponent<Gun>();
}
