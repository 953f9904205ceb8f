/*
 * Builds the scene that UI tests start from: an engine, a fixed screen size and a canvas, to which
 * the helpers attach rects, images and buttons. ButtonAt builds on ImageAt, which builds on Panel,
 * so each result is one object carrying the components of the steps below it.
 */
#pragma once

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace uitest {

using namespace platform;

// An engine with one screen-sized canvas at one pixel per unit on a 1280 x 720 screen.
class UIWorld {
public:
    // As a member it exists before the constructor body creates the first objects.
    Engine engine;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;

    UIWorld() {
        Screen::SetSize(1280, 720);
        canvasObject = GameObject::Create("Canvas");
        canvasObject->AddComponent<RectTransform>();
        canvas = canvasObject->AddComponent<Canvas>();
        canvas->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    }
    // The screen size is static state, so a test that changed it must not pass its size on to the
    // next.
    ~UIWorld() { Screen::SetSize(1280, 720); }

    UISystem& ui() { return UISystem::Of(engine); }

    // A child object with a rect anchored at one point of its parent.
    static RectTransform* Panel(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size,
                                Vector2 position = {}) {
        GameObject* o = GameObject::Create(name);
        o->transform().SetParent(&parent->transform(), false);
        RectTransform* r = o->AddComponent<RectTransform>();
        r->Place(anchor, size, position);
        return r;
    }
    static Image* ImageAt(GameObject* parent, const std::string& name, Vector2 centre, Vector2 size) {
        RectTransform* r = Panel(parent, name, {0.0f, 0.0f}, size, centre);
        // With the pivot in the middle the position means the centre: a 100 x 100 button at {200,
        // 200} covers 150..250 both ways.
        r->pivot = {0.5f, 0.5f};
        return r->gameObject().AddComponent<Image>();
    }
    Button* ButtonAt(const std::string& name, Vector2 centre, Vector2 size = {100.0f, 100.0f}) {
        Image* image = ImageAt(canvasObject, name, centre, size);
        return image->gameObject().AddComponent<Button>();
    }
};

}  // namespace uitest
