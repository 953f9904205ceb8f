#pragma once

#include <string>
#include <vector>

#include "platform/assets/FieldTable.h"

namespace content {

// Every field table the game's assets are read through, in the order docs/fields.md lists
// them: the components first, then the nested value sets, the prefab builders' own parts and
// the level's screen effects.
class FieldCatalog {
public:
    static const std::vector<const platform::FieldTable*>& Tables();
    // The Markdown reference that `roomclear --describe-fields` prints and docs/fields.md holds.
    static std::string Describe();
};

}  // namespace content
