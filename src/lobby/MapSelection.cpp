/*
 * Drives the map screen: button messages open and close panels, pick a scene, start it and buy
 * levels. Awake must find the wallet before Start, which fills the screen from the stored levels,
 * grades and dollars. Afterwards the wallet record holds the balance in use, and a purchase
 * updates the record, the labels and the store in one call.
 */
#include "lobby/MapSelection.h"

#include "lobby/Currency.h"
#include "lobby/LobbyObjects.h"
#include "lobby/PrefKeys.h"
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"

using platform::Prefs;

// Built once, on the first call. Each string is the name a message carries, so a renamed method
// needs its string kept in step with whatever sends it.
const platform::MessageTable& MapSelection::Messages() {
    static const platform::MessageTable table = platform::MessageTable()
                                                    .Add("OpenMapSelection", &MapSelection::OpenMapSelection)
                                                    .Add("AdditionalSelection", &MapSelection::AdditionalSelection)
                                                    .Add("SuburbSelect", &MapSelection::SuburbSelect)
                                                    .Add("HospitalSelected", &MapSelection::HospitalSelected)
                                                    .Add("BackButton", &MapSelection::BackButton)
                                                    .Add("ChangeScene", &MapSelection::ChangeScene)
                                                    .Add("Play", &MapSelection::Play)
                                                    .Add("UnlockMap", &MapSelection::UnlockMap)
                                                    .Add("OpenPlayAdPanel", &MapSelection::OpenPlayAdPanel)
                                                    .Add("ClosePlayAdPanel", &MapSelection::ClosePlayAdPanel);
    return table;
}

void MapSelection::Awake() {
    if (!currency) currency = &gameObject().engine().Record<Currency>();
}

void MapSelection::Start() {
    for (int i = 0; i < kLevelCount; ++i)
        if (Prefs::GetInt(PrefKeys::Levels[i], 0) == 1) ShowOwned(i);

    // The order must match PrefKeys::Grades, as both are read with one index: i = 3 puts the
    // HospitalHostage grade into hos1Text.
    const platform::Ref<platform::Text>* labels[6] = {&sub1Text, &sub2Text, &sub3Text,
                                                      &hos1Text, &hos2Text, &hos3Text};
    for (int i = 0; i < 6; ++i)
        if (*labels[i]) (*labels[i])->text = Prefs::GetString(PrefKeys::Grades[i], PrefKeys::NoGrade);

    // UnlockMap tests and spends the record's dollars, not the stored ones, so the stored balance
    // has to be in the record before any purchase.
    currency->dollars = currency->LoadCurreny();
    lobby::ShowNumber(currencyText, currency->dollars);
}

void MapSelection::OpenMapSelection() {
    opened = !opened;
    lobby::SetShown(mapSelection, opened);
}

void MapSelection::AdditionalSelection(int value) {
    // Values other than 0 and 1 open nothing.
    if (value == 0) SuburbSelect();
    if (value == 1) HospitalSelected();
}

// Each map button shows its own panel only; Back hides both.
void MapSelection::SuburbSelect() { lobby::SetShown(SuburbPanel, true); }

void MapSelection::HospitalSelected() { lobby::SetShown(hospitalPanel, true); }

void MapSelection::BackButton() {
    lobby::SetShown(SuburbPanel, false);
    lobby::SetShown(hospitalPanel, false);
}

// Only remembers the choice; Play loads it later, or kDefaultScene when no choice was made.
void MapSelection::ChangeScene(int id) { sceneId = id; }

void MapSelection::Play() { gameObject().engine().LoadScene(sceneId); }

void MapSelection::UnlockMap(int value) {
    // The value comes from a button binding and indexes Levels, which has five entries, so -1 or 5
    // stops here.
    if (value < 0 || value >= kLevelCount) return;
    // A level already bought is not sold again (a stale buy button, a second call).
    if (Prefs::GetInt(PrefKeys::Levels[value], 0) == 1) return;
    // With 499 dollars the panel opens and nothing is spent; exactly 500 buys the level and leaves
    // 0.
    if (currency->dollars < kLevelPrice) {
        lobby::SetShown(watchAdPanel, true);
        return;
    }
    currency->dollars -= kLevelPrice;
    lobby::ShowNumber(currencyText, currency->dollars);
    levelIndex = value;
    ShowOwned(value);
    // The dollars and the level land together, or neither does.
    Prefs::WriteGroup([&] {
        currency->SaveCurrency();
        Prefs::SetInt(PrefKeys::Levels[value], 1);
    });
}

void MapSelection::OpenPlayAdPanel() { lobby::SetShown(watchAdPanel, true); }

void MapSelection::ClosePlayAdPanel() { lobby::SetShown(watchAdPanel, false); }

void MapSelection::ShowOwned(int level) {
    // The scene fills levelUnlock, so it may hold fewer than kLevelCount entries. With three
    // entries, level 3 has no button to change, yet its purchase is still stored. Both callers
    // pass a level of 0 or more.
    if (level >= static_cast<int>(levelUnlock.size())) return;
    const LevelUnlock& entry = levelUnlock[level];
    if (entry.button) entry.button->interactable = true;
    lobby::SetShown(entry.unlockButton, false);
}
