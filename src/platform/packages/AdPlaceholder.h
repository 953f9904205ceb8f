#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {

class Button;
class GameObject;
class Text;

// The full-screen stand-in for an advertisement: a dark sheet over everything with a title, a
// countdown, Skip while it runs and Close once it has run out. It is UI like any other (a canvas
// sorted above every scene canvas), so the UI renderer draws it and the UI routes its pointers;
// the advertising service builds it for a show and takes it down at the end.
class AdPlaceholder final : public Component {
public:
    static constexpr int kSortingOrder = 30000;

    Ref<Text> countdownText;
    Ref<Button> skipButton;
    Ref<Button> closeButton;
    Ref<Button> body;   // a press on the advertisement itself

    // Builds the placeholder for a unit as a new root object (its countdown starts full).
    static AdPlaceholder* Create(const char* adUnitId);

    // Shows the whole seconds left, and Close instead of Skip once none are. Writes the label only
    // when the second changes, into storage the label already has: nothing is allocated.
    void ShowRemaining(float seconds);

private:
    int shownSeconds_ = -1;
};

}  // namespace platform
