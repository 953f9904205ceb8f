/*
 * Gathers the field tables of components, value sets, prefab parts and screen effects into one
 * list and turns that list into text. The list is built on the first call and shared by later
 * ones. Describe only hands it to the platform's formatter, so a type reaches the reference text
 * by having its table listed here.
 */
#include "content/FieldCatalog.h"

#include "content/DoorPrefab.h"
#include "content/PlayerPrefab.h"
#include "content/UnderDoorView.h"
#include "content/WeaponProfile.h"
#include "interaction/DoorKick.h"
#include "interaction/DoorMain.h"
#include "interaction/HandleInteraction.h"
#include "interaction/Interactable.h"
#include "lobby/Ads.h"
#include "lobby/CustomizeSwat.h"
#include "lobby/InterstitialAds.h"
#include "lobby/LevelUnlock.h"
#include "lobby/LoadoutManager.h"
#include "lobby/PlayerLobby.h"
#include "lobby/RewardedAds.h"
#include "lobby/Settings.h"
#include "perception/SuspectAISensor.h"
#include "perception/SuspectAITargetingSystem.h"
#include "perception/SwatAISensor.h"
#include "perception/SwatAITargetingSystem.h"
#include "platform/packages/ShakeParameters.h"
#include "platform/render/ColorGradingSettings.h"
#include "platform/render/GrainSettings.h"
#include "platform/render/VignetteSettings.h"
#include "player/Decal.h"
#include "player/Gun.h"
#include "player/ImpactSelector.h"
#include "player/Player.h"
#include "suspects/BodyCollider.h"
#include "suspects/EnemyAI.h"
#include "suspects/Hostage.h"
#include "suspects/MyExplosion.h"
#include "interaction/C4.h"
#include "interaction/Report.h"

namespace content {

// Callers get a reference to one vector that lives until the program ends, so they may keep it and
// need not copy it.
const std::vector<const platform::FieldTable*>& FieldCatalog::Tables() {
    // The entries are addresses, not copies: each Fields() has to return a reference to a table
    // that outlives this call. A function-local static is initialised once, on first use, so no
    // table is needed before someone asks for the list.
    static const std::vector<const platform::FieldTable*> tables = {
        &Player::Fields(),
        &Gun::Fields(),
        &ImpactSelector::Fields(),
        &Decal::Fields(),
        &platform::ShakeParameters::Fields(),
        &PlayerPrefab::Mover::Fields(),
        &PlayerPrefab::Lens::Fields(),
        &PlayerPrefab::Legs::Fields(),
        &PlayerPrefab::Head::Fields(),
        &PlayerPrefab::Sounds::Fields(),
        &WeaponProfile::Model::Fields(),
        &platform::VignetteSettings::Fields(),
        &platform::ColorGradingSettings::Fields(),
        &platform::GrainSettings::Fields(),
        &HandleInteraction::Fields(),
        &Interactable::Fields(),
        &DoorMain::Fields(),
        &DoorKick::Fields(),
        &DoorPrefab::Leaf::Fields(),
        &DoorPrefab::Sound::Fields(),
        &UnderDoorView::Lens::Fields(),
        &PlayerLobby::Fields(),
        &LevelUnlock::Fields(),
        &LoadoutManager::Fields(),
        &CustomizeSwat::Fields(),
        &Settings::Fields(),
        &Ads::Fields(),
        &InterstitialAds::Fields(),
        &RewardedAds::Fields(),
        &EnemyAI::Fields(),
        &BodyCollider::Fields(),
        &Hostage::Fields(),
        &MyExplosion::Fields(),
        &Report::Fields(),
        &C4::Fields(),
        &SuspectAISensor::Fields(),
        &SuspectAITargetingSystem::Fields(),
        &SwatAISensor::Fields(),
        &SwatAITargetingSystem::Fields(),
    };
    // A new entry belongs in its group above, because position in the list is the documented
    // order.
    return tables;
}

// Keeps no text of its own: each call formats the list again.
std::string FieldCatalog::Describe() { return platform::FieldTable::Describe(Tables()); }

}  // namespace content
