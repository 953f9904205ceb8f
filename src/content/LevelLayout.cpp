#include "content/LevelLayout.h"

#include <memory>
#include <string>
#include <utility>

#include "content/Primitives.h"
#include "platform/assets/Assets.h"
#include "platform/assets/FieldTable.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/render/Light.h"
#include "platform/render/PostProcessVolume.h"

namespace content {

namespace {

using platform::AssetReader;

// A level fits in a few hundred metres; anything beyond is a typo.
constexpr platform::AssetLimits kWorld{.min = -500.0, .max = 500.0};
constexpr platform::AssetLimits kExtent{.min = 0.01, .max = 500.0};

void ReadEffects(const AssetReader& e, platform::PostProcessProfile& out) {
    if (!e.present()) return;
    platform::VignetteSettings::Fields().Read(e.OptionalObject("vignette"), out.vignette);
    platform::ColorGradingSettings::Fields().Read(e.OptionalObject("colorGrading"), out.colorGrading);
    platform::GrainSettings::Fields().Read(e.OptionalObject("grain"), out.grain);
}

}  // namespace

LevelLayout::Solid LevelLayout::ReadSolid(const AssetReader& s) {
    LevelLayout::Solid solid;
    solid.name = s.String("name");
    if (s.ok() && solid.name.empty()) s.Fail("name", "must not be empty");
    solid.kind = static_cast<LevelLayout::Kind>(s.Enum("kind", {"floor", "wall", "ramp", "step", "ledge", "box"}));
    solid.position = s.Vector3("position", kWorld);
    solid.rotation = s.Vector3Or("rotation", {}, {.min = -360.0, .max = 360.0});
    solid.size = s.Vector3("size", kExtent);
    solid.color = s.ColorOr("color", platform::Color::white());
    return solid;
}

platform::AssetError LevelLayout::Read(const AssetReader& file, LevelLayout& out) {
    LevelLayout level;
    level.assetName = file.file();
    level.name = file.String("name");

    const AssetReader solids = file.Array("solids");
    if (solids.ok() && solids.size() == 0) solids.Fail("needs at least one solid");
    if (solids.size() > kMaxSolids)
        solids.Fail("has " + std::to_string(solids.size()) + " solids, more than the " + std::to_string(kMaxSolids) +
                    " a level may have");
    for (int i = 0; i < solids.size(); ++i) {
        level.solids.push_back(LevelLayout::ReadSolid(solids.At(i).AsObject()));
        // Tests and the notes find pieces by name, so a name stands for one piece.
        for (int j = 0; j < i && file.ok(); ++j)
            if (level.solids[static_cast<size_t>(j)].name == level.solids.back().name)
                solids.At(i).AsObject().Fail("name", "another solid is named \"" + level.solids.back().name + "\"");
    }

    const AssetReader sun = file.Object("sun");
    level.sun.rotation = sun.Vector3("rotation", {.min = -360.0, .max = 360.0});
    level.sun.color = sun.ColorOr("color", level.sun.color);
    level.sun.intensity = sun.FloatOr("intensity", level.sun.intensity, {.min = 0.0, .max = 8.0});

    ReadEffects(file.OptionalObject("effects"), level.effects);

    const AssetReader start = file.Object("playerStart");
    level.playerStart = start.Vector3("position", kWorld);
    level.playerYaw = start.FloatOr("yaw", 0.0f, {.min = -360.0, .max = 360.0});

    const platform::AssetError error = file.Finish();
    if (error.ok()) out = std::move(level);
    return error;
}

platform::AssetError LevelLayout::Load(std::string_view assetName, LevelLayout& out) {
    return Read(platform::Assets::Open(assetName), out);
}

platform::PostProcessVolume* LevelLayout::Build() const {
    platform::GameObject* geometry = Primitives::Node(name.empty() ? "Level" : name, nullptr);
    for (const Solid& s : solids)
        Primitives::Box(s.name, &geometry->transform(), s.position, s.rotation, s.size, s.color, true);
    AddNavigation(*geometry);

    platform::GameObject* sunObject = Primitives::Node("Directional Light", nullptr, {}, sun.rotation);
    platform::Light* light = sunObject->AddComponent<platform::Light>();
    light->type = platform::Light::Type::Directional;
    light->color = sun.color;
    light->intensity = sun.intensity;

    platform::GameObject* volumeObject = Primitives::Node("Post-process Volume", nullptr);
    platform::PostProcessVolume* volume = volumeObject->AddComponent<platform::PostProcessVolume>();
    // Each level has its own profile: the player's bleeding writes into it.
    volume->profile = std::make_shared<platform::PostProcessProfile>(effects);
    volume->isGlobal = true;
    return volume;
}

// Floors are walked on; every other solid takes its room away, so walled rooms bake apart and
// join only through their doorways' links.
void LevelLayout::AddNavigation(platform::GameObject& geometry) const {
    for (const Solid& s : solids) {
        platform::Transform* piece = geometry.transform().Find(s.name);
        if (piece) piece->gameObject().AddComponent<platform::NavMeshSource>()->walkable = s.kind == Kind::Floor;
    }
}

const LevelLayout::Solid* LevelLayout::Find(std::string_view solidName) const {
    for (const Solid& s : solids)
        if (s.name == solidName) return &s;
    return nullptr;
}

int LevelLayout::Count(Kind kind) const {
    int n = 0;
    for (const Solid& s : solids) n += s.kind == kind ? 1 : 0;
    return n;
}

}  // namespace content
