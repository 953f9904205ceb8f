#include "content/FieldCatalog.h"

#include "content/PlayerPrefab.h"
#include "content/WeaponProfile.h"
#include "lobby/Ads.h"
#include "lobby/CustomizeSwat.h"
#include "lobby/InterstitialAds.h"
#include "lobby/LevelUnlock.h"
#include "lobby/LoadoutManager.h"
#include "lobby/PlayerLobby.h"
#include "lobby/RewardedAds.h"
#include "lobby/Settings.h"
#include "platform/packages/ShakeParameters.h"
#include "platform/render/ColorGradingSettings.h"
#include "platform/render/GrainSettings.h"
#include "platform/render/VignetteSettings.h"
#include "player/Gun.h"
#include "player/Player.h"

namespace content {

const std::vector<const platform::FieldTable*>& FieldCatalog::Tables() {
    static const std::vector<const platform::FieldTable*> tables = {
        &Player::Fields(),
        &Gun::Fields(),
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
        &PlayerLobby::Fields(),
        &LevelUnlock::Fields(),
        &LoadoutManager::Fields(),
        &CustomizeSwat::Fields(),
        &Settings::Fields(),
        &Ads::Fields(),
        &InterstitialAds::Fields(),
        &RewardedAds::Fields(),
    };
    return tables;
}

std::string FieldCatalog::Describe() { return platform::FieldTable::Describe(Tables()); }

}  // namespace content
