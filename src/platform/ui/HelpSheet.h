#pragma once

#include <string>
#include <vector>

namespace platform {

// The controls help the UI drawing shows: a title and rows of (what to press, what it does).
// The game writes it from its action table; the engine draws it and knows no key of its own.
struct HelpSheet {
    struct Row {
        std::string keys;   // "Left Shift", "W / Up Arrow", "Left half"
        std::string text;   // "run"
    };

    std::string title;
    std::vector<Row> rows;
    int toggleAction = -1;   // the action that opens and closes it (an InputActions id)
};

}  // namespace platform
