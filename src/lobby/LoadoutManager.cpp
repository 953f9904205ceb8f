/*
 * Handles one weapon entry of the loadout screen, from choosing and previewing to buying.
 * AddPrimary and AddSecondary go through Choose, which writes the name into the shared loadout or,
 * for a locked entry, puts it up for sale; Buy then takes the dollars, clears locked and stores
 * both. The same locked flag holds back the model previews, so a weapon can be neither chosen nor
 * shown before it is owned. Awake has to run first, because the records are used without a null
 * test.
 */
#include "lobby/LoadoutManager.h"

#include "foundation/StartUpInventory.h"
#include "lobby/Currency.h"
#include "lobby/LobbyObjects.h"
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Image.h"

using platform::Prefs;

// The entry's own values; its references (models, buy buttons, labels, panel) are wired by the
// screen's builder.
const platform::FieldTable& LoadoutManager::Fields() {
    using L = LoadoutManager;
    static const platform::FieldTable table = platform::FieldTable::Of<L>("LoadoutManager")
                                                  .Bool("locked", &L::locked)
                                                  .Int("cost", &L::cost, {.min = 0.0, .unit = "dollars"})
                                                  .Int("buyIndex", &L::buyIndex, {.min = 0.0})
                                                  .Int("weaponCustomizationCheck", &L::weaponCustomizationCheck)
                                                  .String("weaponName", &L::weaponName);
    return table;
}

const platform::MessageTable& LoadoutManager::Messages() {
    static const platform::MessageTable table = platform::MessageTable()
                                                    .Add("OpenLoadout", &LoadoutManager::OpenLoadout)
                                                    .Add("CloseLoadout", &LoadoutManager::CloseLoadout)
                                                    .Add("AddPrimary", &LoadoutManager::AddPrimary)
                                                    .Add("AddSecondary", &LoadoutManager::AddSecondary)
                                                    .Add("ChangeGun", &LoadoutManager::ChangeGun)
                                                    .Add("ChangeSecondaryGun", &LoadoutManager::ChangeSecondaryGun)
                                                    .Add("Buy", &LoadoutManager::Buy)
                                                    .Add("ReturnToLoadout", &LoadoutManager::ReturnToLoadout);
    return table;
}

void LoadoutManager::Awake() {
    platform::Engine& engine = gameObject().engine();
    // An assigned record wins; null takes the engine's shared one, so a choice made on this entry
    // is seen by the other entries and by the mission.
    if (!startUpInventory) startUpInventory = &engine.Record<StartUpInventory>();
    if (!currency) currency = &engine.Record<Currency>();
}

void LoadoutManager::OpenLoadout() { gameObject().engine().LoadScene(kLoadoutScene); }

void LoadoutManager::CloseLoadout() { gameObject().engine().LoadScene(kLobbyScene); }

// Passes the record's own string by reference, so Choose writes straight into the primary item;
// AddSecondary differs only in the string it hands over.
void LoadoutManager::AddPrimary(const std::string& name) { Choose(startUpInventory->primaryItem, name); }

void LoadoutManager::AddSecondary(const std::string& name) { Choose(startUpInventory->secondaryItem, name); }

// A locked entry offers itself for sale (only its own buy button, with its price) and leaves
// the choice alone; an owned one is chosen.
void LoadoutManager::Choose(std::string& slot, const std::string& name) {
    // Runs on both paths: the button of an entry pressed earlier goes away whether this one is
    // owned or for sale.
    HideBuyButtons();
    if (locked) {
        // An index outside the list shows no button, though the price below is still written.
        if (buyIndex >= 0 && buyIndex < static_cast<int>(buyButtons.size())) lobby::SetShown(buyButtons[buyIndex], true);
        lobby::ShowNumber(costText, cost);
        return;
    }
    slot = name;
}

void LoadoutManager::ChangeGun(int index) {
    // A locked weapon leaves the model on display unchanged, in line with Choose leaving the
    // selection alone.
    if (!locked) ShowOnly(primaryGuns, index);
}

void LoadoutManager::ChangeSecondaryGun(int index) {
    if (!locked) ShowOnly(secondaryGuns, index);
}

void LoadoutManager::Buy() {
    // An owned weapon is not sold again (a stale buy button, a second call).
    if (!locked) return;
    // Having exactly the price is enough: with 300 dollars and a cost of 300 the sale goes through
    // and leaves 0. With less, only the panel opens.
    if (currency->dollars < cost) {
        lobby::SetShown(watchAddPanel, true);
        return;
    }
    currency->dollars -= cost;
    lobby::ShowNumber(currencyText, currency->dollars);
    // Cleared before the store is written, so a repeated call stops at the guard above and is not
    // charged twice.
    locked = false;
    // The weapon and the dollars land together, or neither does.
    Prefs::WriteGroup([&] {
        // The weapon's name is itself the store key, and 1 is the value CustomizeSwat::Start tests
        // for when it unlocks entries.
        Prefs::SetInt(weaponName, 1);
        // Writes the balance already reduced above, not the one from before the sale.
        currency->SaveCurrency();
    });
    if (buyIndex >= 0 && buyIndex < static_cast<int>(buyButtons.size())) lobby::SetShown(buyButtons[buyIndex], false);
    // Gives the entry its owned look now; on a later visit CustomizeSwat::Start applies the same
    // tint.
    TintOwned();
}

// Only closes the panel that Buy opens when the dollars fall short; the entry stays locked and its
// buy button stays up.
void LoadoutManager::ReturnToLoadout() { lobby::SetShown(watchAddPanel, false); }

void LoadoutManager::TintOwned() {
    // An entry without an image is left untinted, and its ownership does not depend on the tint.
    if (platform::Image* image = GetComponent<platform::Image>()) image->color = kOwnedTint;
}

void LoadoutManager::ShowOnly(const std::vector<platform::Ref<platform::GameObject>>& models, int index) {
    // Hides every model before showing one, so two never overlap. An index outside the list leaves
    // them all hidden: with three models, 3 shows none.
    for (const auto& model : models) lobby::SetShown(model, false);
    if (index >= 0 && index < static_cast<int>(models.size())) lobby::SetShown(models[index], true);
}

// Clears the whole list rather than this entry's button alone, since the one on show may belong to
// another weapon.
void LoadoutManager::HideBuyButtons() {
    for (const auto& button : buyButtons) lobby::SetShown(button, false);
}
