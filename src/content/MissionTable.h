#pragma once

#include <span>
#include <string>
#include <vector>

namespace content {

// The six missions of the map selection, as assets/scenes.json lists them: each card's scene
// index, the map it belongs to, its name, its rating key (the best grade's key, the mission's
// file under missions/ and the card's element names in the lobby's layout) and the level entry
// that sells it. Index 2 is free; entry i of the map selection's levelUnlock sells index i + 3.
class MissionTable {
public:
    struct Mission {
        int sceneIndex = 0;
        std::string map;        // "Suburb" or "Hospital"
        std::string title;      // the card's name
        std::string ratingKey;
        int levelEntry = -1;    // -1: free
    };

    static constexpr int kFirstIndex = 2;
    static constexpr int kCount = 6;

    // The table the scene list last registered; before any registration, the shipped list's
    // missions (empty when that list cannot be read).
    static std::span<const Mission> All();
    static const Mission* ByIndex(int sceneIndex);
    static void Set(std::vector<Mission> missions);
};

}  // namespace content
