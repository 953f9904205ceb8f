/*
 * Reads a level's suspects and rejects the list when two share a name or one names a door the
 * given door layout lacks, so that layout has to be loaded first.
 */
#include "content/SuspectLayout.h"

#include <algorithm>

#include "platform/assets/Assets.h"

namespace content {

platform::AssetError SuspectLayout::Read(const platform::AssetReader& file, const DoorLayout& doors,
                                         SuspectLayout& out) {
    SuspectLayout layout;
    layout.assetName = file.file();
    const auto isDoor = [&](const std::string& name) {
        return std::any_of(doors.doors.begin(), doors.doors.end(),
                           [&](const DoorPrefab::Placement& d) { return d.name == name; });
    };
    const platform::AssetReader suspects = file.Array("suspects");
    for (int i = 0; i < suspects.size() && file.ok(); ++i) {
        const platform::AssetReader entry = suspects.At(i).AsObject();
        SuspectPrefab::Placement placement = SuspectPrefab::ReadPlacement(entry);
        // The entry joins the list only after this loop, so it is never compared with itself. In
        // A, B, A the third entry fails.
        for (const SuspectPrefab::Placement& earlier : layout.suspects)
            if (entry.ok() && earlier.name == placement.name)
                entry.Fail("name", "another suspect is named \"" + placement.name + "\"");
        // Read again only to place the error on the right element: ReadPlacement pushes one name
        // per element, so index d means the same door in both lists.
        const platform::AssetReader names = entry.OptionalArray("doors");
        for (int d = 0; d < static_cast<int>(placement.doors.size()) && entry.ok(); ++d)
            if (!isDoor(placement.doors[static_cast<size_t>(d)]))
                names.At(d).Fail("names no door of " + doors.assetName + " (\"" +
                                 placement.doors[static_cast<size_t>(d)] + "\")");
        layout.suspects.push_back(std::move(placement));
    }
    return file.FinishInto(layout, out);
}

platform::AssetError SuspectLayout::Load(std::string_view assetName, const DoorLayout& doors, SuspectLayout& out) {
    return Read(platform::Assets::Open(assetName), doors, out);
}

}  // namespace content
