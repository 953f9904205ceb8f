#include "player/InventoryButtons.h"

#include "foundation/Weapon.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "player/Gun.h"
#include "player/Player.h"

// Runs after the player's own start, which fills the inventory: the HUD is built after the
// player, and starts come in the order components woke.
void InventoryButtons::Start() {
    const size_t slots = player ? player->gunsInInventory.size() : 0;
    for (size_t i = 0; i < buttons.size(); ++i) {
        platform::GameObject* button = buttons[i].get();
        if (!button) continue;
        if (i >= slots || !player->gunsInInventory[i]) {
            button->SetActive(false);
            continue;
        }
        const platform::GameObject& item = *player->gunsInInventory[i];
        const Gun* gun = item.GetComponent<Gun>();
        if (i < labels.size() && labels[i])
            labels[i]->text = gun && gun->weapon ? gun->weapon->itemName : item.name;
    }
}
