/*
 * Turns a bare Rig into a fully equipped player for tests. EquipKit adds models and sounds to the
 * rig's two guns, creates the other items and the display objects, hands them to the Player,
 * records them in a Kit for the test to inspect, and settles the rig last. KitRig wraps these
 * steps in one object and sets the loadout names before the rig settles. The Player and the
 * grenade items point into the Kit, so it must stay in place while they are in use.
 */
#pragma once

// The player rig with a whole kit: both guns with arms and weapon animators and their reload
// sound parts, a shell-fed breaching shotgun, two grenade items, the syringe, the ammunition
// display, the inventory panel and the play buttons, and a chemical-light template.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Prefab.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Light.h"
#include "platform/ui/Text.h"
#include "player/MagParenting.h"
#include "player/ReloadFalseScript.h"
#include "support/PlayerRig.h"

namespace player_test {

// The pointers refer to scene objects that the rig's player uses too. The two templates are held
// here by value and pointed to from outside, so a copy of a Kit would not be the one the player
// reads.
struct Kit {
    GameObject* breacher = nullptr;
    GameObject* flash = nullptr;
    GameObject* smoke = nullptr;
    GameObject* syringe = nullptr;
    std::vector<Image*> bars;
    std::vector<GameObject*> backgrounds;
    Text* ammo1 = nullptr;
    Text* ammo2 = nullptr;
    GameObject* slash = nullptr;
    GameObject* inventory = nullptr;
    GameObject* playButtons = nullptr;
    Prefab grenadeTemplate;
    Prefab lightTemplate;

    // The component is dereferenced unchecked, so pass an object that has a Gun, such as one from
    // MakeGun.
    Gun& GunOf(GameObject* o) const { return *o->GetComponent<Gun>(); }
};

// Names count from 1: stem "empty" with n = 3 gives empty1, empty2 and empty3, each 0.1 s long.
// With n = 0 the list is empty.
inline std::vector<AudioClipPtr> NumberedClips(const std::string& stem, int n) {
    std::vector<AudioClipPtr> clips;
    for (int i = 0; i < n; ++i) clips.push_back(AudioClip::Placeholder(stem + std::to_string(i + 1), 0.1f));
    return clips;
}

// The arms and weapon models of an item, each with an animator that has every parameter the
// kit raises, and the relay on the arms, which raise the events.
inline void AddModels(GameObject& item) {
    // The item must already have its Gun, since the animators are stored in it.
    Gun& g = *item.GetComponent<Gun>();
    GameObject* arms = Child("arms", item.transform());
    GameObject* model = Child("model", item.transform());
    const auto params = {"reload", "emptyReload", "reloadEnd", "stopReload", "equip", "unEquip", "throw", "use", "shoot"};
    // Both animators get the same parameter list, which lets KitRig ask either one for any of
    // these names.
    g.armsAnim = AddAnimator(*arms, params);
    g.gunAnim = AddAnimator(*model, params);
    arms->AddComponent<ReloadFalseScript>();
}

// Each clip list and its volume, multiplier and pitch lists have equal lengths, 12 for the empty
// reload and 10 for the quick one; change them together. The two sets use different numbers, so a
// played sound shows which set it came from.
inline void SetParts(Gun& g) {
    g.emptyReloadClips = NumberedClips("empty", 12);
    g.emptyReloadVolumes.assign(12, 0.5f);
    g.emptyVolumeMultipliers.assign(12, 0.8f);
    g.emptyPitchs.assign(12, 1.1f);
    g.reloadClips = NumberedClips("quick", 10);
    g.reloadVolumes.assign(10, 0.9f);
    g.volumeMultipliers.assign(10, 0.5f);
    g.pitchs.assign(10, 0.9f);
}

// Call on a rig built with settle = false; settles it afterwards.
inline void EquipKit(Rig& rig, Kit& kit) {
    Player& p = *rig.player;
    Transform& hold = *p.bobPivot;
    for (GameObject* gun : {rig.primary, rig.secondary}) {
        AddModels(*gun);
        SetParts(*gun->GetComponent<Gun>());
        gun->GetComponent<Gun>()->equipDuration = 0.5f;
        gun->GetComponent<Gun>()->unEquipDuration = 0.4f;
    }

    kit.breacher = rig.MakeGun("breacher", "Breaching Shotgun", hold);
    Gun& b = kit.GunOf(kit.breacher);
    b.realisticReload = false;
    b.shotgunMode = true;
    b.magazineSize = 8;
    b.noOfmags = 2;
    b.equipDuration = 0.6f;
    b.unEquipDuration = 0.3f;
    AddModels(*kit.breacher);
    SetParts(b);

    kit.grenadeTemplate.name = "thrown";
    kit.grenadeTemplate.build = [](GameObject& root) {
        root.AddComponent<SphereCollider>()->radius = 0.05f;
        root.AddComponent<Rigidbody>()->mass = 0.4f;
    };
    // The name serves as both the object's and the item's name. The two grenade items differ in
    // name and count and share one template, so a change to grenadeTemplate affects both.
    auto makeGrenade = [&](const std::string& name, int count) {
        GameObject* o = rig.MakeGun(name, name, hold);
        Gun& g = kit.GunOf(o);
        g.weaponType = WeaponType::grenade;
        g.realisticReload = true;
        g.magazineSize = 1;
        g.noOfmags = 1;
        g.grenadeCount = count;
        g.grenade = &kit.grenadeTemplate;
        g.point = &Child("point", o->transform(), {0.1f, 0.0f, 0.3f})->transform();
        g.currentGrenade = Child("inHand", o->transform());
        g.throwForce = 12.0f;
        g.throwUpwardForce = 2.0f;
        g.equipDuration = 0.4f;
        g.unEquipDuration = 0.3f;
        AddModels(*o);
        return o;
    };
    kit.flash = makeGrenade("flash", 2);
    kit.smoke = makeGrenade("smoke", 1);

    kit.syringe = rig.MakeGun("syringe", "Syringe", hold);
    Gun& s = kit.GunOf(kit.syringe);
    s.weaponType = WeaponType::healing;
    s.realisticReload = false;
    s.magazineSize = 0;
    s.noOfmags = 0;
    s.equipDuration = 0.5f;
    s.unEquipDuration = 0.2f;
    AddModels(*kit.syringe);

    p.breachingShotgun = kit.breacher;
    // The order matters to tests that pick by index: 0 is flash, 1 is smoke.
    p.grenades = {kit.flash, kit.smoke};
    p.syringe = kit.syringe;

    GameObject* hud = GameObject::Create("kitHud");
    // The kit's lists and the player's lists receive the same pointers in the same order, so index
    // i means the same bar in both. Bars and backgrounds start hidden, so one that is active later
    // was switched on by the code under test.
    for (int i = 0; i < 6; ++i) {
        GameObject* back = Child("magBackground" + std::to_string(i), hud->transform());
        back->SetActive(false);
        GameObject* barObject = Child("mag" + std::to_string(i), hud->transform());
        Image* bar = barObject->AddComponent<Image>();
        // Keeps the bar from being a target for pointer hits.
        bar->raycastTarget = false;
        barObject->SetActive(false);
        kit.backgrounds.push_back(back);
        kit.bars.push_back(bar);
        p.magBackgrounds.push_back(back);
        p.mags.push_back(bar);
    }
    auto label = [&](const std::string& name) {
        GameObject* o = Child(name, hud->transform());
        Text* t = o->AddComponent<Text>();
        t->raycastTarget = false;
        o->SetActive(false);
        return t;
    };
    kit.ammo1 = label("ammoText1");
    kit.ammo2 = label("ammoText2");
    kit.slash = Child("slash", hud->transform());
    kit.slash->SetActive(false);
    kit.inventory = Child("inventoryHolder", hud->transform());
    kit.inventory->SetActive(false);
    // Left active, unlike the other display objects here.
    kit.playButtons = Child("playButtons", hud->transform());
    p.ammoText1 = kit.ammo1;
    p.ammoText2 = kit.ammo2;
    p.slash = kit.slash;
    p.inventoryHolder = kit.inventory;
    p.playButtons = kit.playButtons;

    kit.lightTemplate.name = "chemLight";
    kit.lightTemplate.rotation = Quaternion::Euler(90.0f, 0.0f, 0.0f);
    kit.lightTemplate.build = [](GameObject& root) { root.AddComponent<Light>()->range = 4.0f; };
    p.camLight = &kit.lightTemplate;
    // Must come last: the rig was built unsettled so that the player's first frames already find
    // the complete kit.
    rig.Settle();
}

// Steps until the switch under way is over (holster false again).
inline void FinishSwitch(Rig& rig) { rig.StepUntil([&] { return !rig.player->holster; }); }

// A rig with the kit, and the relay on the primary's arms.
struct KitRig {
    // Members are initialised in this order, whatever the constructor's list says. p and gun read
    // rig, and relay runs Equipped, which needs both rig and kit, so relay has to stay below them.
    Rig rig;
    Kit kit;
    Player& p = *rig.player;
    Gun& gun = *rig.gun;
    ReloadFalseScript& relay;
    explicit KitRig(const char* primary = "M4", const char* secondary = "glock",
                    ControlScheme scheme = ControlScheme::Touch)
        : rig({.scheme = scheme, .settle = false}), relay(Equipped(rig, kit, primary, secondary)) {}
    static ReloadFalseScript& Equipped(Rig& rig, Kit& kit, const char* primary, const char* secondary) {
        rig.loadout.primaryItem = primary;
        rig.loadout.secondaryItem = secondary;
        EquipKit(rig, kit);
        // armsAnim is set by AddModels inside EquipKit, so this lookup works only after that call.
        return *rig.gun->armsAnim->gameObject().GetComponent<ReloadFalseScript>();
    }
    // True when both animators have the parameter set. To check that neither has it, negate
    // EitherParam: a false result here may still mean that one of them is set.
    bool Param(const Gun& g, const char* name) const { return g.armsAnim->GetBool(name) && g.gunAnim->GetBool(name); }
    bool EitherParam(const Gun& g, const char* name) const {
        return g.armsAnim->GetBool(name) || g.gunAnim->GetBool(name);
    }
};

}  // namespace player_test
