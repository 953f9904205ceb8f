/*
 * Reads a mission's JSON file into a MissionDefinition and checks that its parts agree. Load
 * builds the path from the rating key and hands the opened file to Read, which fills a local
 * definition field by field, runs the cross-checks and ends in FinishInto. Problems are reported
 * through Fail on the reader, and the checks ask ok() first, so a file that has already failed is
 * not judged on half-read values.
 */
#include "mission/MissionDefinition.h"

#include "platform/assets/Assets.h"

namespace {

using platform::AssetReader;

std::string AssetPath(const AssetReader& file, std::string_view key) {
    std::string path = file.String(key);
    // After an earlier failure an empty string says nothing about the file, so it is not reported.
    if (file.ok() && path.empty()) file.Fail(key, "must name an asset");
    return path;
}

void ReadTemplates(const AssetReader& o, MissionDefinition::Templates& t) {
    if (!o.present()) return;
    // Each key falls back to the value already in t, so a file may override one template and keep
    // the other defaults.
    t.player = o.StringOr("player", t.player);
    t.door = o.StringOr("door", t.door);
    t.underDoorView = o.StringOr("underDoorView", t.underDoorView);
    t.suspect = o.StringOr("suspect", t.suspect);
    t.civilian = o.StringOr("civilian", t.civilian);
    t.squad = o.StringOr("squad", t.squad);
}

}  // namespace

int MissionDefinition::NoOfAgents() const {
    int n = 0;
    for (const Area& a : areas) n += a.noOfEnemies;
    return n;
}

int MissionDefinition::NoOfHostages() const {
    int n = 0;
    for (const Area& a : areas) n += a.noOfHostages;
    return n;
}

// The pointer refers into areas, so adding an area can invalidate it; an unknown name gives null.
const MissionDefinition::Area* MissionDefinition::FindArea(std::string_view name) const {
    for (const Area& a : areas)
        if (a.name == name) return &a;
    return nullptr;
}

// A key of "m1" gives "missions/m1.json".
std::string MissionDefinition::AssetFor(std::string_view ratingKey) {
    return std::string(kFolder) + std::string(ratingKey) + ".json";
}

platform::AssetError MissionDefinition::Read(const AssetReader& file, std::string_view ratingKey,
                                             MissionDefinition& out) {
    MissionDefinition m;
    m.assetName = file.file();
    m.ratingKey = file.String("ratingKey");
    if (file.ok() && m.ratingKey != ratingKey)
        file.Fail("ratingKey", "is \"" + m.ratingKey + "\" in the file of \"" + std::string(ratingKey) + "\"");
    m.layout = AssetPath(file, "layout");
    m.doors = AssetPath(file, "doors");
    m.spawnAreas = AssetPath(file, "spawnAreas");
    m.bombMode = file.Bool("bombMode");
    // The flag and the bomb file must agree, so either one without the other is refused below.
    const bool hasBomb = file.Has("bomb");
    if (file.ok() && m.bombMode && !hasBomb) file.Fail("bomb", "a bomb mission needs its bomb points");
    if (file.ok() && !m.bombMode && hasBomb)
        file.Fail("bombMode", "must be true with a bomb: it would go off in a mission that does not wait for it");
    if (hasBomb) m.bomb = AssetPath(file, "bomb");
    if (file.ok() && m.bombMode) m.timeToExplode = file.Float("timeToExplode", {.min = 1.0, .max = 36000.0});
    else if (file.ok() && file.Has("timeToExplode")) file.Fail("timeToExplode", "only a bomb mission has a timer");
    m.noOfBangs = file.IntOr("noOfBangs", m.noOfBangs, {.min = 0, .max = 100});
    const AssetReader list = file.Array("areas");
    for (int i = 0; i < list.size() && file.ok(); ++i) {
        const AssetReader o = list.At(i).AsObject();
        Area area;
        area.name = o.String("name");
        area.noOfEnemies = o.Int("noOfEnemies", {.min = 0, .max = 100});
        area.noOfHostages = o.Int("noOfHostages", {.min = 0, .max = 100});
        // Has to come before push_back, or the area would find itself and count as its own
        // duplicate.
        if (o.ok() && m.FindArea(area.name)) o.Fail("name", "another entry is for the area \"" + area.name + "\"");
        m.areas.push_back(std::move(area));
    }
    // The sum over the areas is tested, so an area may have no suspects as long as another has
    // one.
    if (file.ok() && m.NoOfAgents() < 1) file.Fail("areas", "a mission needs at least one suspect, or it ends as it starts");
    ReadTemplates(file.OptionalObject("templates"), m.templates);
    return file.FinishInto(m, out);
}

platform::AssetError MissionDefinition::Load(std::string_view ratingKey, MissionDefinition& out) {
    return Read(platform::Assets::Open(AssetFor(ratingKey)), ratingKey, out);
}
