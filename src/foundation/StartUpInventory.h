#pragma once

#include <string>

// The loadout that the lobby writes and the mission reads. There is one for the whole run,
// held by the engine as a shared record (engine.Record<StartUpInventory>()), so what the lobby
// writes is what the next mission scene reads without any save step. It is never stored in the
// preference store: every start of the app begins from the values below.
struct StartUpInventory {
    // Matched against Weapon::itemName by the mission player and the lobby walker.
    std::string primaryItem = "M4";
    // Matched against the name of the weapon's item asset itself.
    std::string secondaryItem = "EDER22";

    // The officers' colour scheme; the colour screen keeps at most one set. Blue is the
    // scheme every player owns from the start.
    bool swatBlue = true;
    bool swatGreen = false;
    bool swatBlack = false;
    bool swatSnow = false;
    bool swatMilitary = false;
    bool swatDesert = false;
};
