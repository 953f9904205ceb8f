/*
 * Turns layer names from assets into layer numbers and bit masks, reporting unknown names on the
 * reader where they were written. ReadLayer and ReadMask share Resolve for this, while Require
 * serves code that has no reader.
 */
#include "content/LayerNames.h"

#include <string>

#include "platform/physics/LayerMask.h"

namespace content {

namespace {
// Returns the negative number for an unknown name, after reporting it, so the caller chooses what
// to use instead.
int Resolve(const platform::AssetReader& where, const std::string& name) {
    const int layer = platform::LayerMask::NameToLayer(name);
    if (where.ok() && layer < 0) where.Fail("no layer is named \"" + name + "\" in layers.json");
    return layer;
}
}  // namespace

int LayerNames::ReadLayer(const platform::AssetReader& parent, std::string_view key, int fallback) {
    if (!parent.Has(key)) {
        parent.Allow(key);
        return fallback;
    }
    const platform::AssetReader member = parent.Member(key);
    const std::string name = member.AsString();
    if (!member.ok()) return fallback;
    const int layer = Resolve(member, name);
    return layer < 0 ? fallback : layer;
}

uint32_t LayerNames::ReadMask(const platform::AssetReader& parent, std::string_view key, uint32_t fallback) {
    if (!parent.Has(key)) {
        parent.Allow(key);
        return fallback;
    }
    const platform::AssetReader names = parent.Array(key);
    // An array that is present but empty gives mask 0, not the fallback.
    uint32_t mask = 0;
    for (int i = 0; i < names.size(); ++i) {
        const platform::AssetReader element = names.At(i);
        const std::string name = element.AsString();
        // One element that is not a string drops the whole mask, not just its own bit.
        if (!element.ok()) return fallback;
        mask |= platform::LayerMask::Bit(Resolve(element, name));
    }
    return names.ok() ? mask : fallback;
}

// With no reader to report to, an unknown name comes back as layer 0 instead of a negative number.
int LayerNames::Require(std::string_view name) {
    const int layer = platform::LayerMask::NameToLayer(name);
    return layer < 0 ? 0 : layer;
}

}  // namespace content
