#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include <SDL2/SDL_events.h>

#include "platform/core/EngineService.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/ui/HelpSheet.h"
#include "platform/ui/Rect.h"

struct SDL_Window;
struct ImDrawList;
struct ImFont;

namespace platform {

class Canvas;
class Engine;
class FloatingJoystick;
class Graphic;
class Image;
class Slider;
class Text;

// Draws the scene's UI over the rendered picture with Dear ImGui, at step 10 of the frame (add
// it after the GlRenderer). ImGui is only the brush: our canvases, rects and graphics are the
// model, laid out by the UISystem, and each graphic is drawn into ImGui's background draw list at
// its screen rect, bottom to top:
//
//   - Image: a rect of its colour, or the filled part of it (horizontal, vertical, radial);
//   - Text: its string at its font size times the canvas scale, aligned in its rect;
//   - a Button's graphic tinted as pressed or not interactable;
//   - a Slider: its graphic, then the filled track and the handle at its value;
//   - the floating joystick, where it is shown, under all of them.
//
// The full-screen fade is a UI image like any other, and being the topmost canvas it covers the
// whole picture. The controls help is a real ImGui window on top of everything; its rows and
// the action that toggles it come from the game (SetHelp).
class UIRenderer final : public EngineService {
public:
    static constexpr ServiceSlot kSlot = ServiceSlot::UIRenderer;
    UIRenderer();
    ~UIRenderer() override;

    // The engine's UI renderer, put in its slot on the first call (a window's run makes it when
    // the window opens, after the scene renderer).
    static UIRenderer& Of(Engine& engine);

    // Starts ImGui on the window's current OpenGL context; false with a message.
    bool Initialize(SDL_Window* window, void* glContext, std::string& error);
    void Shutdown();
    bool initialized() const { return initialized_; }

    // Lets ImGui see a window event. True when the event is ImGui's alone (a click on the help
    // window), so the game's input should not see it.
    bool HandleEvent(const SDL_Event& event);

    bool helpShown() const { return helpShown_; }
    void SetHelpShown(bool shown) { helpShown_ = shown; }
    // The help to show; its toggle action, read through the game's input each frame, opens and
    // closes it (so scripted runs can open it too).
    void SetHelp(HelpSheet sheet) { help_ = std::move(sheet); }
    const HelpSheet& help() const { return help_; }
    // Where the help goes: its top-left corner at topLeft, in the canvas's units from the
    // canvas's top-left, its text scaled with the canvas, so it keeps its place beside the HUD
    // at every window size. Without a canvas (or once it is gone) it sits at a fixed spot at
    // its own size.
    void PlaceHelp(Canvas& canvas, Vector2 topLeft);
    // The help window's rect in the last frame it was drawn, in pixels (origin bottom-left, as
    // the UI's rects); empty while hidden.
    const Rect& lastHelpRect() const { return helpRect_; }

    // Graphics drawn in the last frame, for tests and the log.
    int lastDrawnGraphics() const { return drawnGraphics_; }

    // Draws the frame's UI now (OnPresent calls it).
    void Render();
    void OnPresent() override;

    // The colour a button's graphic is drawn with, for its state.
    static Color Tint(Color color, bool interactable, bool pressed);

private:
    void DrawGraphic(ImDrawList& list, Graphic& graphic, const Rect& rect);
    void DrawImage(ImDrawList& list, const Image& image, const Rect& rect, Color color);
    void DrawText(ImDrawList& list, const Text& text, const Rect& rect, Color color);
    void DrawSlider(ImDrawList& list, const Slider& slider, const Rect& rect);
    void DrawJoystick(ImDrawList& list);
    void DrawHelp();
    // Display units per unit of the help's size: the canvas's scale, or 1 at the fixed spot.
    float HelpScale() const;
    void FindJoystick(Engine& engine);

    bool initialized_ = false;
    bool fontDataReleased_ = false;   // the atlas's CPU copy, once the GPU has it
    bool helpShown_ = false;
    HelpSheet help_;
    Ref<Canvas> helpCanvas_;
    Vector2 helpTopLeft_;
    Rect helpRect_{};
    int drawnGraphics_ = 0;
    float screenHeight_ = 720.0f;   // pixels
    float toDisplayX_ = 1.0f;       // ImGui units per pixel
    float toDisplayY_ = 1.0f;
    void* imguiContext_ = nullptr;
    ImFont* textFont_ = nullptr;
    Ref<FloatingJoystick> joystick_;
    uint64_t joystickSearchFrame_ = 0;
    bool joystickSearched_ = false;
};

}  // namespace platform
