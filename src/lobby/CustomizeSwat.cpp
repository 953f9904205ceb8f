/*
 * Drives the uniform screen from one index. The arrows move it and ShowSlot dresses the preview;
 * an owned slot goes on to ChooseSlot, which rewrites the loadout flags and dresses the squad
 * display, while a locked one brings up the buy button. BuySwatCustom unlocks the slot on show,
 * chooses it and stores the purchase. Awake must have found the loadout and wallet records before
 * any of this runs, since they are used without a null test.
 */
#include "lobby/CustomizeSwat.h"

#include <algorithm>

#include "foundation/StartUpInventory.h"
#include "lobby/Currency.h"
#include "lobby/LoadoutManager.h"
#include "lobby/LobbyObjects.h"
#include "lobby/PrefKeys.h"
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/SkinnedMeshRenderer.h"

using platform::Prefs;

namespace {

// Pointers to the loadout's flags, indexed by slot. The order must match the meshes, materials and
// lock entries, or buying one colour would dress the officers in another.
bool StartUpInventory::*const kSlotFlags[CustomizeSwat::kSlotCount] = {
    &StartUpInventory::swatBlue,  &StartUpInventory::swatDesert, &StartUpInventory::swatSnow,
    &StartUpInventory::swatBlack, &StartUpInventory::swatGreen,  &StartUpInventory::swatMilitary,
};

}  // namespace

const platform::FieldTable& CustomizeSwat::Fields() {
    static const platform::FieldTable table = platform::FieldTable::Of<CustomizeSwat>("CustomizeSwat")
                                                  .BoolList("isLockedBools", &CustomizeSwat::isLockedBools)
                                                  .Int("cost", &CustomizeSwat::cost, {.min = 0.0, .unit = "dollars"});
    return table;
}

const platform::MessageTable& CustomizeSwat::Messages() {
    static const platform::MessageTable table = platform::MessageTable()
                                                    .Add("OnCustomizeClick", &CustomizeSwat::OnCustomizeClick)
                                                    .Add("OnReturnClick", &CustomizeSwat::OnReturnClick)
                                                    .Add("RightArrow", &CustomizeSwat::RightArrow)
                                                    .Add("LeftArrow", &CustomizeSwat::LeftArrow)
                                                    .Add("BuySwatCustom", &CustomizeSwat::BuySwatCustom)
                                                    .Add("SetAllBoolFalse", &CustomizeSwat::SetAllBoolFalse)
                                                    .Add("SetBoolTrue", &CustomizeSwat::SetBoolTrue);
    return table;
}

void CustomizeSwat::Awake() {
    platform::Engine& engine = gameObject().engine();
    // A record assigned beforehand is kept; only a null pointer is filled from the engine, so this
    // screen shares its loadout with the others that ask for it.
    if (!startUpInventory) startUpInventory = &engine.Record<StartUpInventory>();
    if (!currency) currency = &engine.Record<Currency>();
}

void CustomizeSwat::Start() {
    // LoadCurreny only returns the stored value, so it has to be assigned here before the label is
    // drawn. It replaces whatever balance was in memory.
    currency->dollars = currency->LoadCurreny();
    lobby::ShowNumber(currencyText, currency->dollars);

    // Entries past the six keys are left as the scene made them.
    const int weapons = std::min(static_cast<int>(weaponsCustomization.size()), kWeaponKeys);
    for (int i = 0; i < weapons; ++i) {
        WeaponsCustomization& entry = weaponsCustomization[i];
        entry.lockedCheck = Prefs::GetInt(PrefKeys::Weapons[i], 0);
        // Weapons are only ever unlocked here: an entry whose stored value is not 1 keeps the lock
        // the scene gave it, unlike the uniform slots below, which are set both ways.
        if (entry.lockedCheck != 1 || !entry.weapon) continue;
        if (LoadoutManager* loadout = entry.weapon->GetComponent<LoadoutManager>()) {
            loadout->locked = false;
            // The tint is applied by hand because setting locked does not change the entry's look.
            loadout->TintOwned();
        }
    }

    // Slot 0 keeps the scene's ownership; the others follow the store either way.
    for (int slot = 1; slot < kSlotCount && slot < static_cast<int>(isLockedBools.size()); ++slot)
        isLockedBools[slot] = Prefs::GetInt(PrefKeys::SwatColors[slot - 1], 0) != 1;
}

void CustomizeSwat::OnCustomizeClick() {
    lobby::SetShown(uiToDisable, false);
    lobby::SetShown(swatToDisable, false);
    lobby::SetShown(uiToEnable, true);
    lobby::SetShown(swatCustomizable, true);
}

void CustomizeSwat::OnReturnClick() {
    lobby::SetShown(uiToEnable, false);
    lobby::SetShown(swatCustomizable, false);
    lobby::SetShown(uiToDisable, true);
    lobby::SetShown(swatToDisable, true);
}

void CustomizeSwat::RightArrow() {
    // Without meshes there is no slot to show; going on would let LeftArrow set the index to -1.
    if (SlotCount() == 0) return;
    // Wraps past the end: with six meshes, slot 5 is followed by slot 0.
    index = index >= SlotCount() - 1 ? 0 : index + 1;
    ShowSlot();
}

void CustomizeSwat::LeftArrow() {
    if (SlotCount() == 0) return;
    // Wraps the other way: from slot 0 with six meshes the index becomes 5.
    index = index <= 0 ? SlotCount() - 1 : index - 1;
    ShowSlot();
}

// The preview always changes; the choice only moves to an owned scheme.
void CustomizeSwat::ShowSlot() {
    Dress(skinnedMesh);
    if (IsLocked(index)) {
        lobby::SetShown(buyButton, true);
        return;
    }
    ChooseSlot();
    lobby::SetShown(buyButton, false);
}

void CustomizeSwat::BuySwatCustom() {
    // An owned scheme is not sold again (a stale buy button, a second call).
    if (!IsLocked(index)) return;
    // A balance equal to the cost is enough: 500 dollars buy a 500 dollar scheme and leave 0. A
    // smaller one opens the panel and changes nothing else.
    if (currency->dollars < cost) {
        lobby::SetShown(watchAddPanel, true);
        return;
    }
    currency->dollars -= cost;
    lobby::ShowNumber(currencyText, currency->dollars);
    if (index < static_cast<int>(isLockedBools.size())) isLockedBools[index] = false;
    lobby::SetShown(buyButton, false);
    // The purchase is worn at once, without another press of an arrow.
    ChooseSlot();
    // The scheme and the dollars land together, or neither does. Slot 0 has no key.
    Prefs::WriteGroup([&] {
        // The wallet was already reduced above, so this stores the balance after the sale.
        currency->SaveCurrency();
        // The keys start at slot 1, hence the shift: slot 3 writes SwatColors[2], the same entry
        // Start reads back for it.
        if (index >= 1 && index < kSlotCount) Prefs::SetInt(PrefKeys::SwatColors[index - 1], 1);
    });
}

void CustomizeSwat::SetAllBoolFalse() {
    for (bool StartUpInventory::*flag : kSlotFlags) startUpInventory->*flag = false;
}

void CustomizeSwat::SetBoolTrue() {
    // Adds a flag without clearing the rest, so a caller that wants a single scheme must call
    // SetAllBoolFalse first. An index outside the six slots sets nothing.
    if (index >= 0 && index < kSlotCount) startUpInventory->*kSlotFlags[index] = true;
}

bool CustomizeSwat::IsLocked(int slot) const {
    // A slot the scene gave no lock entry for cannot be owned.
    return slot < 0 || slot >= static_cast<int>(isLockedBools.size()) || isLockedBools[slot];
}

void CustomizeSwat::ChooseSlot() {
    // Clearing comes first so that one flag at most remains set; in the reverse order the new
    // choice would be wiped too.
    SetAllBoolFalse();
    SetBoolTrue();
    Dress(skinnedMesh2);
}

// Mesh and material are bounded separately, so a list too short for the index leaves that part of
// the body as it was.
void CustomizeSwat::Dress(const platform::Ref<platform::SkinnedMeshRenderer>& body) const {
    if (!body) return;
    if (index < static_cast<int>(swatMesh.size())) body->sharedMesh = swatMesh[index];
    if (index < static_cast<int>(swatMaterial.size())) body->sharedMaterial = swatMaterial[index];
}
