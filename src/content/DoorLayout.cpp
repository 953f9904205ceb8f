/*
 * Reads a door file against a level that is already loaded, then patches that level's solids. Read
 * first settles which solids stay, then checks new solids and doors against one growing list of
 * names. ApplyTo changes solids only; the doors remain in the layout for its user to place.
 */
#include "content/DoorLayout.h"

#include <algorithm>
#include <utility>

#include "platform/assets/Assets.h"

namespace content {

namespace {

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

platform::AssetError DoorLayout::Read(const platform::AssetReader& file, const LevelLayout& level, DoorLayout& out) {
    DoorLayout layout;
    layout.assetName = file.file();
    // Every name of the finished level, so none stands for two pieces.
    std::vector<std::string> names;
    const platform::AssetReader replaces = file.OptionalArray("replaces");
    for (int i = 0; i < replaces.size(); ++i) {
        const std::string name = replaces.At(i).AsString();
        if (file.ok() && !level.Find(name)) replaces.At(i).Fail("the level has no solid named \"" + name + "\"");
        layout.replaces.push_back(name);
    }
    // With solids A and B and A replaced, names starts as just B: a new piece may be called A
    // again, but not B.
    for (const LevelLayout::Solid& s : level.solids)
        if (!Contains(layout.replaces, s.name)) names.push_back(s.name);

    auto unique = [&](const platform::AssetReader& entry, const std::string& name) {
        // Once the file has a problem, names may be incomplete, so the duplicate check is skipped.
        if (!file.ok()) return;
        if (Contains(names, name)) entry.Fail("name", "another solid or door is named \"" + name + "\"");
        names.push_back(name);
    };
    const platform::AssetReader solids = file.OptionalArray("solids");
    for (int i = 0; i < solids.size(); ++i) {
        const platform::AssetReader entry = solids.At(i).AsObject();
        layout.solids.push_back(LevelLayout::ReadSolid(entry));
        // ReadLooks fills the element already in the vector, so the push has to come first.
        level.ReadLooks(entry, layout.solids.back());
        unique(entry, layout.solids.back().name);
    }
    const platform::AssetReader doors = file.Array("doors");
    for (int i = 0; i < doors.size(); ++i) {
        const platform::AssetReader entry = doors.At(i).AsObject();
        layout.doors.push_back(DoorPrefab::ReadPlacement(entry));
        // The leaf moves, so its pattern is projected in its own space and swings with it.
        const std::string leafMaterial = level.ReadMaterial(entry);
        if (!leafMaterial.empty()) layout.doors.back().leafMaterial = level.library.Find(leafMaterial);
        unique(entry, layout.doors.back().name);
    }
    return file.FinishInto(layout, out);
}

platform::AssetError DoorLayout::Load(std::string_view assetName, const LevelLayout& level, DoorLayout& out) {
    return Read(platform::Assets::Open(assetName), level, out);
}

void DoorLayout::ApplyTo(LevelLayout& level) const {
    // Erasing comes before inserting because an added solid may reuse a replaced one's name and
    // would otherwise be removed too. Apply a layout once per level: a second call would insert
    // its solids again.
    std::erase_if(level.solids, [&](const LevelLayout::Solid& s) { return Contains(replaces, s.name); });
    level.solids.insert(level.solids.end(), solids.begin(), solids.end());
}

}  // namespace content
