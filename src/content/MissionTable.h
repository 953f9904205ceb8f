#pragma once

#include <span>
#include <string_view>

namespace content {

// The six missions of the map selection: each card's scene index, the map it belongs to, its
// rating key (the best grade's key) and the level entry that sells it. The first is free; entry
// i of the map selection's levelUnlock sells index i + 3. Until the missions are built, every
// index builds its map's house as the stand-in.
class MissionTable {
public:
    struct Mission {
        int sceneIndex;
        std::string_view map;        // "Suburb" or "Hospital"
        std::string_view title;      // the card's name
        std::string_view ratingKey;  // also the card's element name in the lobby's layout
        int levelEntry;              // -1: free
    };

    static constexpr int kFirstIndex = 2;
    static constexpr int kCount = 6;

    static std::span<const Mission> All();
    static const Mission* ByIndex(int sceneIndex);
};

}  // namespace content
