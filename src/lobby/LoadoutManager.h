#pragma once

#include <string>
#include <vector>

#include "platform/assets/FieldTable.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

namespace platform {
class GameObject;
class Text;
}  // namespace platform
class Currency;
struct StartUpInventory;

// One weapon entry of the loadout screen (each entry's button carries its own): it chooses the
// weapon as primary or secondary when owned, or offers it for sale, and buys it. It also loads
// the loadout and lobby scenes.
class LoadoutManager : public platform::Component {
public:
    PLATFORM_MESSAGES
    PLATFORM_FIELDS

    static constexpr int kLoadoutScene = 1;
    static constexpr int kLobbyScene = 0;
    // The tint of an owned weapon's entry.
    static constexpr platform::Color kOwnedTint{0.0f, 0.0f, 0.0f, 0.647f};

    StartUpInventory* startUpInventory = nullptr;   // null takes the run's loadout
    std::vector<platform::Ref<platform::GameObject>> primaryGuns;
    std::vector<platform::Ref<platform::GameObject>> secondaryGuns;
    platform::Ref<platform::GameObject> currentGun;            // read by nothing
    platform::Ref<platform::GameObject> currentSecondaryGun;   // read by nothing
    bool locked = true;
    int cost = 0;
    platform::Ref<platform::Text> costText;
    Currency* currency = nullptr;                   // null takes the run's wallet
    platform::Ref<platform::GameObject> watchAddPanel;
    std::vector<platform::Ref<platform::GameObject>> buyButtons;
    int buyIndex = 0;
    platform::Ref<platform::Text> currencyText;
    int weaponCustomizationCheck = 0;               // read by nothing
    std::string weaponName;                         // the ownership key, "M16L" ...

    void Awake() override;

    // --- bound to the screen's buttons
    void OpenLoadout();
    void CloseLoadout();
    void AddPrimary(const std::string& name);
    void AddSecondary(const std::string& name);
    void ChangeGun(int index);
    void ChangeSecondaryGun(int index);
    void Buy();
    void ReturnToLoadout();

    // Marks the entry's own image as owned.
    void TintOwned();

private:
    void Choose(std::string& slot, const std::string& name);
    void ShowOnly(const std::vector<platform::Ref<platform::GameObject>>& models, int index);
    void HideBuyButtons();
};
