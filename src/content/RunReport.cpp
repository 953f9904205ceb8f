/*
 * Turns the state of the player and the live scene into lines of text. The player is found by tag,
 * the carried items are read slot by slot, and what was dropped or thrown is counted by walking
 * the engine's objects. Nothing is changed, and without a player the result is empty.
 */
#include "content/RunReport.h"

#include <cmath>

#include "foundation/Tags.h"
#include "foundation/Weapon.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/physics/Rigidbody.h"
#include "player/Gun.h"
#include "player/Player.h"
#include "suspects/MyExplosion.h"

namespace content {

namespace {

// The item's kind decides what is printed: an item with no Gun gets just its name, grenades and
// healing return early, and guns go on to their ammunition.
std::string ItemLine(int slot, const platform::GameObject& item) {
    const Gun* gun = item.GetComponent<Gun>();
    std::string line = "slot " + std::to_string(slot + 1) + " " + (gun && gun->weapon ? gun->weapon->itemName : item.name) + ":";
    if (!gun) return line;
    switch (gun->weaponType) {
    case WeaponType::grenade: return line + " " + std::to_string(gun->grenadeCount) + " left";
    case WeaponType::healing: return line + " the syringe";
    case WeaponType::gun: break;
    }
    if (!gun->realisticReload)
        return line + " " + std::to_string(gun->shotGunHoldAmmo) + " loaded, " + std::to_string(gun->shotGunTotalAmmo) +
               " in reserve";
    if (gun->mags.empty()) return line + " not drawn yet";
    // Magazines of 30, 12 and 30 with index 1 print as " 30 [12] 30".
    for (size_t i = 0; i < gun->mags.size(); ++i)
        line += (static_cast<int>(i) == gun->index ? " [" : " ") + std::to_string(gun->mags[i]) +
                (static_cast<int>(i) == gun->index ? "]" : "");
    return line;
}

}  // namespace

std::vector<std::string> RunReport::KitLines(const platform::Engine& engine) {
    std::vector<std::string> lines;
    const platform::GameObject* root = engine.FindWithTag(Tags::Player);
    const Player* player = root ? root->GetComponent<Player>() : nullptr;
    if (!player) return lines;
    // Whole points, so the line reads alike wherever the run's float rounding differs.
    lines.push_back("player health " + std::to_string(static_cast<int>(std::lround(player->health))) +
                    (player->bleeding ? ", bleeding" : ", not bleeding"));
    lines.push_back("ammunition left (magazines in carrying order, [the one in the weapon]):");
    // An empty slot is skipped but keeps its number, so items in the first and third slots print
    // as slot 1 and slot 3.
    for (size_t i = 0; i < player->gunsInInventory.size(); ++i)
        if (const platform::GameObject* item = player->gunsInInventory[i].get())
            lines.push_back("  " + ItemLine(static_cast<int>(i), *item));
    int lights = 0;
    int thrown = 0;
    for (const auto& object : engine.objects()) {
        // Lights are recognised by sharing camLight's name; without a camLight the count stays 0.
        if (player->camLight && object->name == player->camLight->name) ++lights;
        // Either mark is enough, and an object with both counts once, but it must also have a
        // Rigidbody.
        const bool grenade = object->GetComponent<MyExplosion>() || object->name.ends_with("(thrown)");
        if (grenade && object->GetComponent<platform::Rigidbody>()) ++thrown;
    }
    lines.push_back("chemical lights dropped: " + std::to_string(lights) + ", grenades thrown: " + std::to_string(thrown));
    return lines;
}

}  // namespace content
