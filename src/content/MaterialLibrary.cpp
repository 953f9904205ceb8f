/*
 * Turns the "materials" object of an asset into shared materials kept by name, and hands them out
 * by lookup. Load opens the asset and passes it to Read, which fills a library of its own and
 * moves it into the caller's only when the whole file is good, so a failed read leaves the
 * caller's library as it was. A good read also points the renderer's texture source at
 * ProceduralTextures.
 */
#include "content/MaterialLibrary.h"

#include <utility>

#include "content/ProceduralTextures.h"
#include "platform/assets/Assets.h"
#include "platform/render/TextureSource.h"

namespace content {

platform::AssetError MaterialLibrary::Read(const platform::AssetReader& file, MaterialLibrary& out) {
    MaterialLibrary library;
    const platform::AssetReader all = file.Object("materials");
    for (const std::string& name : all.Keys()) {
        const platform::AssetReader m = all.Object(name);
        auto material = platform::Material::Create(name, m.ColorOr("tint", platform::Color::white()));
        // A missing or empty name passes as a material without a texture; a given one must be a
        // known kind.
        material->textureName = m.StringOr("texture", "");
        if (m.ok() && !material->textureName.empty() && !ProceduralTextures::Knows(material->textureName))
            m.Fail("texture", "no texture kind is named \"" + material->textureName + "\"");
        material->tiling = m.FloatOr("tiling", 1.0f, {.min = 0.05, .max = 100.0});
        material->useMeshUv = m.BoolOr("meshUv", false);
        material->unlit = m.BoolOr("unlit", false);
        library.materials.emplace(name, std::move(material));
    }
    const platform::AssetError error = file.Finish();
    if (error.ok()) {
        out = std::move(library);
        // The renderer makes the named textures from code when it first draws them.
        platform::TextureSource::maker = &ProceduralTextures::Get;
    }
    return error;
}

platform::AssetError MaterialLibrary::Load(std::string_view assetName, MaterialLibrary& out) {
    return Read(platform::Assets::Open(assetName), out);
}

platform::MaterialPtr MaterialLibrary::Find(std::string_view name) const {
    const auto found = materials.find(name);
    return found == materials.end() ? nullptr : found->second;
}

}  // namespace content
