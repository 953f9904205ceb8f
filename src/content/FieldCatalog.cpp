#include "content/FieldCatalog.h"

#include "content/PlayerPrefab.h"
#include "content/WeaponProfile.h"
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
    };
    return tables;
}

std::string FieldCatalog::Describe() { return platform::FieldTable::Describe(Tables()); }

}  // namespace content
