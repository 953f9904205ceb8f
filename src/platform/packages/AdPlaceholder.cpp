/*
 * Builds the advertisement sheet out of ordinary UI objects and keeps its countdown and corner
 * button in step with the time left. The presses it receives are passed to the current advertising
 * service, which decides what they do and later destroys the object, so no show state is kept here
 * beyond the last second displayed. Create has to run first, since it fills the references that
 * ShowRemaining works through; the service then calls ShowRemaining at the start of a show and
 * again from its input step.
 */
#include "platform/packages/AdPlaceholder.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/packages/AdvertisingService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace platform {

namespace {

GameObject* Child(const char* name, Transform& parent) {
    GameObject* object = GameObject::Create(name);
    object->transform().SetParent(&parent, false);
    object->AddComponent<RectTransform>();
    return object;
}

Text* Label(const char* name, Transform& parent, Vector2 anchor, Vector2 size, int fontSize, std::string text) {
    GameObject* object = Child(name, parent);
    object->GetComponent<RectTransform>()->Place(anchor, size);
    Text* label = object->AddComponent<Text>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->alignment = Text::Alignment::MiddleCenter;
    // The caption lies over its button, so it is kept out of pointer hits and the press reaches
    // the button beneath.
    label->raycastTarget = false;
    return label;
}

Button* PlaceholderButton(const char* name, const char* caption, Transform& parent, Vector2 anchor) {
    GameObject* object = Child(name, parent);
    object->GetComponent<RectTransform>()->Place(anchor, {200.0f, 64.0f});
    object->AddComponent<Image>()->color = {0.85f, 0.85f, 0.85f, 1.0f};
    Button* button = object->AddComponent<Button>();
    Text* label = Label("Caption", object->transform(), {0.5f, 0.5f}, {200.0f, 64.0f}, 28, caption);
    label->color = Color::black();
    return button;
}

}  // namespace

AdPlaceholder* AdPlaceholder::Create(const char* adUnitId) {
    GameObject* root = GameObject::Create("AdPlaceholder");
    root->AddComponent<RectTransform>();
    Canvas* canvas = root->AddComponent<Canvas>();
    canvas->referenceResolution = {1280.0f, 720.0f};
    canvas->matchWidthOrHeight = 0.5f;
    canvas->sortingOrder = kSortingOrder;
    AdPlaceholder* placeholder = root->AddComponent<AdPlaceholder>();

    // The sheet takes every press that misses the buttons, so nothing under it is reached.
    GameObject* sheet = Child("Advertisement", root->transform());
    sheet->GetComponent<RectTransform>()->Stretch();
    sheet->AddComponent<Image>()->color = {0.08f, 0.1f, 0.16f, 1.0f};
    placeholder->body = sheet->AddComponent<Button>();
    Label("Title", sheet->transform(), {0.5f, 0.7f}, {1000.0f, 80.0f}, 48, "Advertisement");
    Label("Unit", sheet->transform(), {0.5f, 0.6f}, {1000.0f, 40.0f}, 24, std::string("test unit ") + adUnitId);
    placeholder->countdownText = Label("Countdown", sheet->transform(), {0.5f, 0.45f}, {600.0f, 60.0f}, 36, "");
    // Skip and Close share one anchor, so they must not both be active; ShowRemaining swaps them.
    placeholder->skipButton = PlaceholderButton("Skip", "Skip", sheet->transform(), {0.85f, 0.12f});
    placeholder->closeButton = PlaceholderButton("Close", "Close", sheet->transform(), {0.85f, 0.12f});
    placeholder->closeButton->gameObject().SetActive(false);
    // Matches the 32-byte line buffer in ShowRemaining, so assigning a new countdown text fits the
    // storage already there.
    placeholder->countdownText->text.reserve(32);

    // The handlers capture nothing and look the service up at the moment of the press, so they
    // hold no pointer that could outlive it.
    placeholder->skipButton->onClick.AddListener([] {
        if (AdvertisingService* ads = AdvertisingService::Current()) ads->Skip();
    });
    placeholder->closeButton->onClick.AddListener([] {
        if (AdvertisingService* ads = AdvertisingService::Current()) ads->Close();
    });
    placeholder->body->onClick.AddListener([] {
        if (AdvertisingService* ads = AdvertisingService::Current()) ads->Click();
    });
    return placeholder;
}

void AdPlaceholder::ShowRemaining(float seconds) {
    // Rounds up so that zero means truly finished: 4.2 shows 5, 0.01 still shows 1, and 0 or less
    // gives 0. Close thus appears just when the service's own Close check starts to pass.
    const int whole = seconds > 0.0f ? static_cast<int>(std::ceil(seconds)) : 0;
    // The initial -1 matches no computed value, so the first call gets through even with zero
    // seconds.
    if (whole == shownSeconds_) return;
    shownSeconds_ = whole;
    if (countdownText) {
        char line[32];
        if (whole > 0)
            std::snprintf(line, sizeof line, "Ends in %d s", whole);
        else
            std::snprintf(line, sizeof line, "Finished");
        countdownText->text.assign(line);
    }
    const bool done = whole == 0;
    // Skip should be active exactly while done is false, so equality means it is in the wrong
    // state; SetActive is called just for that change.
    if (skipButton && skipButton->gameObject().activeSelf() == done) skipButton->gameObject().SetActive(!done);
    if (closeButton && closeButton->gameObject().activeSelf() != done) closeButton->gameObject().SetActive(done);
}

}  // namespace platform
