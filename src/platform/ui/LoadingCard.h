#pragma once

#include <string>

namespace platform {

// The card a windowed run shows while a scene loads: the scene's name and a progress bar on a
// dark card filling the window. Drawn with the UI drawing's Dear ImGui context (UIRenderer must be
// initialised) into the window's framebuffer; the caller swaps. Only a load that has taken
// longer than kShowAfterSeconds is worth a card: quick loads would only flash one.
class LoadingCard {
public:
    static constexpr double kShowAfterSeconds = 0.3;

    // Draws the card at the window's size in pixels; false when there is no UI context to draw with.
    static bool Draw(int width, int height, const std::string& sceneName, float fraction);
};

}  // namespace platform
