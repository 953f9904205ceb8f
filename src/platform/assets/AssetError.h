#pragma once

#include <string>

namespace platform {

// What a loader hands back: empty when the asset was good, otherwise the one line that says
// which file, which key and what is wrong with it ("prefabs/player.json: player.walkSpeed:
// expected a number, got a string"). A loader that returns a failed AssetError has not
// touched its output, so nothing half-loaded ever reaches the game.
struct AssetError {
    std::string message;

    bool ok() const { return message.empty(); }
    bool failed() const { return !message.empty(); }

    // For the app: a bad asset stops the game right here with its line on stderr and exit
    // status 1. Does nothing when the asset was good.
    void ExitIfFailed() const;
};

}  // namespace platform
