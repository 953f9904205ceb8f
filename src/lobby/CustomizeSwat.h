#pragma once

#include <vector>

#include "lobby/WeaponsCustomization.h"
#include "platform/assets/FieldTable.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace platform {
class GameObject;
class SkinnedMeshRenderer;
class Text;
}  // namespace platform
class Currency;
struct StartUpInventory;

// The officers' uniform colours: page through six schemes on a preview officer, buy the locked
// ones, and choose the scheme both teammates wear. At its start it also marks the loadout's
// weapon entries that were bought.
//
// Slots and their loadout flags, in the order the mission tests them: 0 blue (owned as the
// scene says, no key), 1 desert, 2 snow, 3 black, 4 green, 5 military ("SwatColor2" ..
// "SwatColor6").
class CustomizeSwat : public platform::Component {
public:
    PLATFORM_MESSAGES
    PLATFORM_FIELDS

    static constexpr int kSlotCount = 6;
    static constexpr int kWeaponKeys = 6;

    platform::Ref<platform::GameObject> uiToDisable;
    platform::Ref<platform::GameObject> swatToDisable;
    platform::Ref<platform::GameObject> swatCustomizable;   // the preview officer
    platform::Ref<platform::GameObject> uiToEnable;
    platform::Ref<platform::SkinnedMeshRenderer> skinnedMesh;    // the preview's body
    platform::Ref<platform::SkinnedMeshRenderer> skinnedMesh2;   // the squad display's body
    std::vector<platform::MeshPtr> swatMesh;
    std::vector<platform::MaterialPtr> swatMaterial;
    int index = 0;                                           // run time: the slot on show
    StartUpInventory* startUpInventory = nullptr;            // null takes the run's loadout
    std::vector<platform::Ref<platform::GameObject>> buyObjects;   // read by nothing
    std::vector<bool> isLockedBools;
    platform::Ref<platform::GameObject> buyButton;
    platform::Ref<platform::GameObject> watchAddPanel;
    int cost = 0;
    Currency* currency = nullptr;                            // null takes the run's wallet
    platform::Ref<platform::Text> currencyText;
    std::vector<WeaponsCustomization> weaponsCustomization;  // by position: "M16L" .. "EDER22L"

    void Awake() override;
    void Start() override;

    // --- bound to the screen's buttons
    void OnCustomizeClick();
    void OnReturnClick();
    void RightArrow();
    void LeftArrow();
    void BuySwatCustom();
    void SetAllBoolFalse();
    // Sets the flag of the slot on show whatever its lock; no control is bound to it.
    void SetBoolTrue();

    bool IsLocked(int slot) const;

private:
    void ShowSlot();
    void ChooseSlot();
    void Dress(const platform::Ref<platform::SkinnedMeshRenderer>& body) const;
    int SlotCount() const { return static_cast<int>(swatMesh.size()); }
};
