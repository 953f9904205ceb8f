/*
 * Draws a frame of UI through Dear ImGui's OpenGL 3 and SDL backends. Initialize creates a
 * separate ImGui context and loads the fonts; after that OnPresent calls Render, which works out
 * the pixel-to-display scale, draws the joystick, then the graphics in the UISystem's order, then
 * the help window. The draw functions share that scale: rects arrive in pixels with y up and leave
 * in ImGui's display units with y down. Window events reach ImGui through HandleEvent. Shutdown
 * must run while the OpenGL context still exists, because the backend frees its GL objects there.
 */
#include "platform/ui/UIRenderer.h"

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/packages/FloatingJoystick.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace platform {

namespace {

// Text is rasterised once at this size and scaled; large enough that HUD read-outs stay crisp.
constexpr float kTextFontPixels = 36.0f;
// The help's text at a canvas scale of 1; rasterised at twice that, as it grows with the window.
constexpr float kHelpFontPixels = 17.0f;
constexpr float kHelpFontRaster = 34.0f;
// Where the help sits when no canvas places it, in display units from the top-left.
constexpr float kHelpFixedX = 16.0f;
constexpr float kHelpFixedY = 72.0f;
// Fonts tried in order; ImGui's built-in font stands in when none is installed.
constexpr const char* kFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
};
// Frames between searches for a joystick while the scene has none.
constexpr uint64_t kJoystickSearchInterval = 30;
// Degrees per segment of a radial fill.
constexpr float kRadialStep = 3.0f;

ImU32 ToImColor(Color c) {
    // A non-finite channel becomes 0 before the clamp, so lround gets a number it can convert.
    // 0.55 gives 140.25 and rounds to 140.
    const auto byte = [](float v) { return static_cast<int>(std::lround(Mathf::Clamp01(std::isfinite(v) ? v : 0.0f) * 255.0f)); };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

// Where a ray from inside the rect along angle (degrees, counter-clockwise from +x) leaves it.
Vector2 EdgePoint(const Rect& r, Vector2 c, float degrees) {
    const float a = degrees * Mathf::Deg2Rad;
    const float dx = std::cos(a), dy = std::sin(a);
    // The ray leaves through the nearest side it faces, so t is the smallest distance to those
    // sides. From the centre of a 100 by 50 rect at 45 degrees, the top is 35.4 away and the right
    // side 70.7, so the ray ends on the top edge at (75, 50). The 1e-6 threshold matters for a
    // corner fan: at 90 degrees the float cosine is just off zero, and dividing a zero distance by
    // it would give t = 0 and collapse the point onto the corner.
    float t = FLT_MAX;
    if (dx > 1e-6f) t = std::min(t, (r.xMax() - c.x) / dx);
    if (dx < -1e-6f) t = std::min(t, (r.xMin() - c.x) / dx);
    if (dy > 1e-6f) t = std::min(t, (r.yMax() - c.y) / dy);
    if (dy < -1e-6f) t = std::min(t, (r.yMin() - c.y) / dy);
    if (t == FLT_MAX) t = 0.0f;
    return {c.x + dx * t, c.y + dy * t};
}

}  // namespace

UIRenderer::UIRenderer() = default;

UIRenderer::~UIRenderer() { Shutdown(); }

UIRenderer& UIRenderer::Of(Engine& engine) {
    if (UIRenderer* existing = engine.Service<UIRenderer>()) return *existing;
    return *engine.Install(std::make_unique<UIRenderer>());
}

bool UIRenderer::Initialize(SDL_Window* window, void* glContext, std::string& error) {
    if (initialized_) return true;
    if (!window || !glContext) {
        error = "the UI needs an open window";
        return false;
    }
    IMGUI_CHECKVERSION();
    // The context current beforehand is remembered so that a failed start can put it back.
    // CreateContext does not replace one that is already current, hence the explicit switch below.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    imguiContext_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(static_cast<ImGuiContext*>(imguiContext_));
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;   // nothing written beside the executable
    io.LogFilename = nullptr;
    // The game decides the cursor (captured for mouse look); ImGui must not show or shape it.
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    ImGui::StyleColorsDark();

    ImFont* helpFont = nullptr;
    for (const char* file : kFontFiles) {
        // ImGui asserts on a font file it cannot open, so SDL tests the file first.
        if (SDL_RWops* f = SDL_RWFromFile(file, "rb")) {
            SDL_RWclose(f);
            helpFont = io.Fonts->AddFontFromFileTTF(file, kHelpFontRaster);
            textFont_ = io.Fonts->AddFontFromFileTTF(file, kTextFontPixels);
            if (helpFont && textFont_) break;
        }
    }
    // Both sizes are needed. Clear discards a half-loaded pair and invalidates its pointers, so
    // both fonts are then pointed at the built-in one.
    if (!helpFont || !textFont_) {
        io.Fonts->Clear();
        helpFont = io.Fonts->AddFontDefault();
        textFont_ = helpFont;
    }
    io.FontDefault = helpFont;

    if (!ImGui_ImplSDL2_InitForOpenGL(static_cast<SDL_Window*>(window), glContext)) {
        error = "the UI could not start on the window";
        ImGui::DestroyContext(static_cast<ImGuiContext*>(imguiContext_));
        imguiContext_ = nullptr;
        ImGui::SetCurrentContext(previous);
        return false;
    }
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        error = "the UI could not start on OpenGL 3.3";
        // The SDL backend started before this failure, so it is shut down while its context is
        // still current, ahead of destroying that context.
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext(static_cast<ImGuiContext*>(imguiContext_));
        imguiContext_ = nullptr;
        ImGui::SetCurrentContext(previous);
        return false;
    }
    initialized_ = true;
    return true;
}

// Undoes Initialize in reverse: renderer backend, window backend, context. Resetting
// fontDataReleased_ lets a later Initialize release the data of its new atlas too. A second call
// does nothing.
void UIRenderer::Shutdown() {
    if (!initialized_) return;
    ImGui::SetCurrentContext(static_cast<ImGuiContext*>(imguiContext_));
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(static_cast<ImGuiContext*>(imguiContext_));
    imguiContext_ = nullptr;
    textFont_ = nullptr;
    fontDataReleased_ = false;
    initialized_ = false;
}

// ImGui is given the event even while the help is hidden, which keeps its mouse and key state
// current. Only button and wheel events over the open help are claimed; motion and keys still go
// on to the game.
bool UIRenderer::HandleEvent(const SDL_Event& event) {
    if (!initialized_) return false;
    ImGui::SetCurrentContext(static_cast<ImGuiContext*>(imguiContext_));
    ImGui_ImplSDL2_ProcessEvent(&event);
    if (!helpShown_) return false;
    const bool mouseEvent = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP ||
                            event.type == SDL_MOUSEWHEEL;
    return mouseEvent && ImGui::GetIO().WantCaptureMouse;
}

// Not interactable wins over pressed. Opaque white turns into 0.78 grey when pressed, and into the
// same grey at half alpha when not interactable.
Color UIRenderer::Tint(Color color, bool interactable, bool pressed) {
    if (!interactable) return {color.r * 0.78f, color.g * 0.78f, color.b * 0.78f, color.a * 0.5f};
    if (pressed) return {color.r * 0.78f, color.g * 0.78f, color.b * 0.78f, color.a};
    return color;
}

void UIRenderer::OnPresent() {
    // Render has no check of its own, so a direct call needs a successful Initialize first.
    if (initialized_) Render();
}

void UIRenderer::FindJoystick(Engine& engine) {
    const uint64_t frame = engine.time().frameCount;
    // The scan walks the scene's objects, so it is spaced out: after a miss on frame 100 the next
    // one is on frame 130. The flag lets the very first search run at once, whatever the frame
    // number. If the held joystick's reference becomes null, searching resumes.
    if (joystick_ || (joystickSearched_ && frame < joystickSearchFrame_ + kJoystickSearchInterval)) return;
    joystickSearched_ = true;
    joystickSearchFrame_ = frame;
    for (const auto& object : engine.objects()) {
        if (FloatingJoystick* j = object->GetComponent<FloatingJoystick>()) {
            joystick_ = j;
            return;
        }
    }
}

void UIRenderer::Render() {
    Engine* engine = Engine::Current();
    ImGui::SetCurrentContext(static_cast<ImGuiContext*>(imguiContext_));
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();

    ImGuiIO& io = ImGui::GetIO();
    // The backend's first frame has put the font atlas on the GPU: its pixels and the font
    // files' bytes are not needed again (a few megabytes).
    if (!fontDataReleased_) {
        io.Fonts->ClearTexData();
        io.Fonts->ClearInputData();
        fontDataReleased_ = true;
    }
    screenHeight_ = static_cast<float>(Screen::height());
    // Screen sizes are in pixels and DisplaySize is in ImGui's units; a 2560-pixel screen on a
    // 1280-unit display gives 0.5. These factors must be set before HelpScale is used below and
    // before anything is drawn.
    toDisplayX_ = io.DisplaySize.x / static_cast<float>(Screen::width());
    toDisplayY_ = io.DisplaySize.y / screenHeight_;
    // The help is the only ImGui window: its text follows the help's scale. ImGui's own font,
    // where no font file was found, is drawn at the size it was made for.
    const bool rasterisedLarge = io.FontDefault && io.FontDefault->FontSize >= kHelpFontRaster;
    // A large font is drawn at 17/34 = 0.5 of its raster size, times the help's scale. At a scale
    // of 1.5 that is 0.75, so the text stands 25.5 units high.
    io.FontGlobalScale = (rasterisedLarge ? kHelpFontPixels / kHelpFontRaster : 1.0f) * HelpScale();
    ImGui::NewFrame();

    // The toggle comes through the game's input, so scripted runs can open the help too.
    if (Input::GetActionDown(help_.toggleAction)) helpShown_ = !helpShown_;

    drawnGraphics_ = 0;
    // The background list lies beneath ImGui's windows, which puts the help above the game's UI.
    // It belongs to the current frame, so it is fetched after NewFrame.
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    if (engine) {
        // The stick first: the HUD's buttons and the full-screen fade go over it.
        FindJoystick(*engine);
        DrawJoystick(list);
        if (UISystem* ui = engine->Service<UISystem>()) {
            // Later entries cover earlier ones, so the order of this list decides what is on top.
            for (const UISystem::DrawEntry& e : ui->LayoutForDrawing()) DrawGraphic(list, *e.graphic, e.rect);
        }
    }
    if (helpShown_) DrawHelp();
    else helpRect_ = {};

    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void UIRenderer::DrawGraphic(ImDrawList& list, Graphic& graphic, const Rect& rect) {
    Color color = graphic.color;
    const GameObject& object = graphic.gameObject();
    if (const Button* button = object.GetComponent<Button>())
        color = Tint(color, button->IsInteractable(), button->pressed());
    const Slider* slider = object.GetComponent<Slider>();
    if (slider && !slider->IsInteractable()) color = Tint(color, false, false);

    if (const auto* image = dynamic_cast<const Image*>(&graphic))
        DrawImage(list, *image, rect, color);
    else if (const auto* text = dynamic_cast<const Text*>(&graphic))
        DrawText(list, *text, rect, color);
    ++drawnGraphics_;
    // Drawn after the slider's own graphic, so the track and handle lie over it.
    if (slider) DrawSlider(list, *slider, rect);
}

void UIRenderer::DrawImage(ImDrawList& list, const Image& image, const Rect& r, Color color) {
    // Written as a negated comparison so that NaN is rejected along with zero and negative values.
    if (!(color.a > 0.0f) || !(r.width > 0.0f) || !(r.height > 0.0f)) return;
    const ImU32 col = ToImColor(color);
    // Flips y, since ImGui measures from the top: on a 720-pixel screen at factor 1, y = 720 maps
    // to 0 and y = 0 to 720.
    const auto P = [this](float x, float y) { return ImVec2(x * toDisplayX_, (screenHeight_ - y) * toDisplayY_); };
    // After the flip the larger y is the upper one, so (x0, y1) is the top-left corner
    // AddRectFilled expects first.
    const auto fillRect = [&](float x0, float y0, float x1, float y1) { list.AddRectFilled(P(x0, y1), P(x1, y0), col); };

    if (image.type != Image::Type::Filled) {
        fillRect(r.xMin(), r.yMin(), r.xMax(), r.yMax());
        return;
    }
    const float f = image.fillAmount();
    if (f <= 0.0f) return;
    switch (image.fillMethod) {
        case Image::FillMethod::Horizontal:
            // Origin 1 fills from the far side, any other value from the near one. At a fill of
            // 0.25, a 200-pixel-wide rect shows its rightmost 50 pixels for origin 1 and its
            // leftmost 50 otherwise.
            if (image.fillOrigin == 1) fillRect(r.xMax() - r.width * f, r.yMin(), r.xMax(), r.yMax());
            else fillRect(r.xMin(), r.yMin(), r.xMin() + r.width * f, r.yMax());
            return;
        case Image::FillMethod::Vertical:
            if (image.fillOrigin == 1) fillRect(r.xMin(), r.yMax() - r.height * f, r.xMax(), r.yMax());
            else fillRect(r.xMin(), r.yMin(), r.xMax(), r.yMin() + r.height * f);
            return;
        default:
            break;
    }
    // Radial fills: a fan from the centre (360), an edge's midpoint (180) or a corner (90),
    // sweeping from the origin side clockwise or counter-clockwise.
    Vector2 centre = r.center();
    float start = 0.0f;
    float sweep = 360.0f;
    // The remainder keeps the sign of the dividend in C++, so 4 is added and reduced again: -1
    // becomes 3 and 5 becomes 1. The tables below can then be indexed directly.
    const int origin = ((image.fillOrigin % 4) + 4) % 4;
    // Angles grow counter-clockwise, so a clockwise sweep runs downwards.
    const float dir = image.fillClockwise ? -1.0f : 1.0f;
    if (image.fillMethod == Image::FillMethod::Radial360) {
        static constexpr float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};   // bottom, right, top, left
        start = kStart[origin];
    } else if (image.fillMethod == Image::FillMethod::Radial180) {
        static constexpr float kBase[4] = {90.0f, 0.0f, -90.0f, 180.0f};    // bottom, left, top, right edge
        const Vector2 centres[4] = {{r.center().x, r.yMin()}, {r.xMin(), r.center().y}, {r.center().x, r.yMax()},
                                    {r.xMax(), r.center().y}};
        centre = centres[origin];
        sweep = 180.0f;
        // kBase points from the edge's midpoint straight into the rect, and the sweep starts a
        // quarter turn before it. From the bottom edge, clockwise starts at 180 and ends at 0
        // degrees when full; counter-clockwise runs from 0 to 180.
        start = kBase[origin] - dir * 90.0f;
    } else {
        static constexpr float kBase[4] = {45.0f, -45.0f, -135.0f, 135.0f};  // corners from bottom-left, clockwise
        const Vector2 corners[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
        centre = corners[origin];
        sweep = 90.0f;
        // Here kBase is the diagonal into the rect, with 45 degrees on either side. From the
        // bottom-left corner, clockwise runs from 90 (up the left side) to 0 (along the bottom).
        start = kBase[origin] - dir * 45.0f;
    }
    const float total = sweep * f;
    // A half-filled full circle covers 180 degrees in 60 steps. At least one step keeps a tiny
    // fill visible and the division below away from zero.
    const int segments = std::max(1, static_cast<int>(std::ceil(total / kRadialStep)));
    const ImDrawListFlags flags = list.Flags;
    list.Flags &= ~ImDrawListFlags_AntiAliasedFill;   // no seams between the fan's triangles
    Vector2 prev = EdgePoint(r, centre, start);
    for (int i = 1; i <= segments; ++i) {
        // Computed from i instead of being accumulated, so rounding does not build up and the last
        // step lands on the end of the sweep.
        const float a = start + dir * total * static_cast<float>(i) / static_cast<float>(segments);
        const Vector2 next = EdgePoint(r, centre, a);
        list.AddTriangleFilled(P(centre.x, centre.y), P(prev.x, prev.y), P(next.x, next.y), col);
        prev = next;
    }
    // The list is shared with the graphics drawn afterwards, which need their anti-aliasing back.
    list.Flags = flags;
}

void UIRenderer::DrawText(ImDrawList& list, const Text& text, const Rect& r, Color color) {
    if (text.text.empty() || !(color.a > 0.0f) || !textFont_) return;
    const Canvas* canvas = text.gameObject().GetComponentInParent<Canvas>();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // Font size 14 under a canvas scale of 1.5 is 21 pixels, or 10.5 display units at a factor of
    // 0.5. Sizes below 1 are raised to 1, and text with no canvas above it uses a scale of 1.
    const float size = static_cast<float>(std::max(1, text.fontSize)) * scale * toDisplayY_;
    const ImU32 col = ToImColor(color);

    // Relies on Alignment listing its values in three rows of three: MiddleCenter is 4, giving
    // column 1 and row 1. Reordering that enum would break this.
    const int a = static_cast<int>(text.alignment);
    const int column = a % 3;  // left, centre, right
    const int row = a / 3;     // upper, middle, lower
    const float left = r.xMin() * toDisplayX_;
    const float width = r.width * toDisplayX_;
    const float top = (screenHeight_ - r.yMax()) * toDisplayY_;
    const float height = r.height * toDisplayY_;

    const char* begin = text.text.data();
    const char* end = begin + text.text.size();
    // A trailing newline counts as one more, empty line. The block's height decides the vertical
    // start: two lines of 20 units, centred in a height of 100, begin 30 below the top.
    int lines = 1;
    for (const char* c = begin; c != end; ++c) lines += *c == '\n';
    const float lineHeight = size;
    const float block = lineHeight * static_cast<float>(lines);
    float y = top;
    if (row == 1) y = top + (height - block) * 0.5f;
    if (row == 2) y = top + height - block;

    // The <= admits the empty line after a trailing newline, where line equals end, so the loop
    // agrees with the count above. The break then stops it before line could move past the end.
    for (const char* line = begin; line <= end;) {
        const char* stop = std::find(line, end, '\n');
        // Each line is measured alone and so aligned by its own width. The wrap width of 0 turns
        // wrapping off, so a long line may extend beyond the rect.
        const float w = textFont_->CalcTextSizeA(size, FLT_MAX, 0.0f, line, stop).x;
        float x = left;
        if (column == 1) x = left + (width - w) * 0.5f;
        if (column == 2) x = left + width - w;
        // Whole display units keep the glyphs from blurring across neighbouring pixels.
        list.AddText(textFont_, size, ImVec2(std::floor(x), std::floor(y)), col, line, stop);
        y += lineHeight;
        if (stop == end) break;
        line = stop + 1;
    }
}

void UIRenderer::DrawSlider(ImDrawList& list, const Slider& slider, const Rect& r) {
    if (!(r.width > 0.0f) || !(r.height > 0.0f)) return;
    const float t = Mathf::Clamp01(slider.normalizedValue());
    const bool on = slider.IsInteractable();
    const ImU32 fill = ToImColor(on ? Color{0.30f, 0.62f, 0.95f, 0.95f} : Color{0.5f, 0.5f, 0.5f, 0.6f});
    const ImU32 handle = ToImColor(on ? Color{1.0f, 1.0f, 1.0f, 1.0f} : Color{0.7f, 0.7f, 0.7f, 0.6f});
    const auto P = [this](float x, float y) { return ImVec2(x * toDisplayX_, (screenHeight_ - y) * toDisplayY_); };

    const bool horizontal =
        slider.direction == Slider::Direction::LeftToRight || slider.direction == Slider::Direction::RightToLeft;
    // Rects have y up, so the vertical direction that counts as reversed is top to bottom.
    const bool reversed =
        slider.direction == Slider::Direction::RightToLeft || slider.direction == Slider::Direction::TopToBottom;
    if (horizontal) {
        const float thick = r.height * 0.4f;
        const float cy = r.center().y;
        // The handle's position, from which the fill runs back to the starting side. For a rect
        // from x = 100 to 300 and a value of 0.25, it is 150 left to right and 250 when reversed.
        const float at = reversed ? r.xMax() - r.width * t : r.xMin() + r.width * t;
        const float x0 = reversed ? at : r.xMin();
        const float x1 = reversed ? r.xMax() : at;
        list.AddRectFilled(P(x0, cy + thick * 0.5f), P(x1, cy - thick * 0.5f), fill);
        // Half the handle's width: 6 for a height of 20, while a height of 10 would give 3 and is
        // raised to 4. Being centred on the value, the handle reaches past the rect's end at 0 and
        // at 1.
        const float hw = std::max(4.0f, r.height * 0.3f);
        list.AddRectFilled(P(at - hw, r.yMax()), P(at + hw, r.yMin()), handle, 3.0f);
    } else {
        const float thick = r.width * 0.4f;
        const float cx = r.center().x;
        // The same layout turned on its side, with the rect's width setting the thickness of the
        // track and the handle.
        const float at = reversed ? r.yMax() - r.height * t : r.yMin() + r.height * t;
        const float y0 = reversed ? at : r.yMin();
        const float y1 = reversed ? r.yMax() : at;
        list.AddRectFilled(P(cx - thick * 0.5f, y1), P(cx + thick * 0.5f, y0), fill);
        const float hh = std::max(4.0f, r.width * 0.3f);
        list.AddRectFilled(P(r.xMin(), at + hh), P(r.xMax(), at - hh), handle, 3.0f);
    }
}

void UIRenderer::DrawJoystick(ImDrawList& list) {
    const FloatingJoystick* j = joystick_.get();
    if (!j || !j->isActiveAndEnabled() || !j->shown) return;
    // One factor serves both axes, so the stick stays round even where the horizontal and vertical
    // scales differ.
    const float radius = std::max(1.0f, j->radius) * toDisplayY_;
    const ImVec2 origin(j->origin.x * toDisplayX_, (screenHeight_ - j->origin.y) * toDisplayY_);
    const ImVec2 handle(j->handle.x * toDisplayX_, (screenHeight_ - j->handle.y) * toDisplayY_);
    list.AddCircleFilled(origin, radius, IM_COL32(255, 255, 255, 50), 48);
    list.AddCircle(origin, radius, IM_COL32(255, 255, 255, 140), 48, 2.0f);
    list.AddCircleFilled(handle, radius * 0.4f, IM_COL32(255, 255, 255, 170), 32);
}

void UIRenderer::PlaceHelp(Canvas& canvas, Vector2 topLeft) {
    // Only stored here; the position and scale are worked out anew each frame, so the help follows
    // the canvas when its scale changes.
    helpCanvas_ = &canvas;
    helpTopLeft_ = topLeft;
}

float UIRenderer::HelpScale() const {
    const Canvas* canvas = helpCanvas_.get();
    if (!canvas) return 1.0f;
    const float scale = canvas->scaleFactor() * toDisplayY_;
    // A zero, negative or non-finite product falls back to 1, since the help's font and spacing
    // are multiplied by this.
    return std::isfinite(scale) && scale > 0.0f ? scale : 1.0f;
}

void UIRenderer::DrawHelp() {
    const float scale = HelpScale();
    const Canvas* canvas = helpCanvas_.get();
    // No flip is needed, as topLeft is measured downwards from the canvas's top: (20, 10) at a
    // scale factor of 1.5 lands at (30, 15) when pixels and display units match.
    const ImVec2 at = canvas ? ImVec2(helpTopLeft_.x * canvas->scaleFactor() * toDisplayX_,
                                      helpTopLeft_.y * canvas->scaleFactor() * toDisplayY_)
                             : ImVec2(kHelpFixedX, kHelpFixedY);
    // Placed every frame, so a resized window keeps it beside the HUD.
    ImGui::SetNextWindowPos(at, ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.85f);
    const ImGuiStyle& style = ImGui::GetStyle();
    // FontGlobalScale enlarges only the text, so the spacing is scaled here to match. The style is
    // a live reference, but each value is read before its own push, so none is scaled twice. The
    // four pushes pair with PopStyleVar(4).
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(style.WindowPadding.x * scale, style.WindowPadding.y * scale));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(style.ItemSpacing.x * scale, style.ItemSpacing.y * scale));
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(style.CellPadding.x * scale, style.CellPadding.y * scale));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(style.FramePadding.x * scale, style.FramePadding.y * scale));
    const ImGuiWindowFlags flags =
        ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoMove;
    // The window's close button clears helpShown_ through this pointer, just as the toggle action
    // does.
    const bool open = ImGui::Begin("Controls", &helpShown_, flags);
    const ImVec2 pos = ImGui::GetWindowPos();
    const ImVec2 size = ImGui::GetWindowSize();
    // Converted back to pixels with y up, where the rect's y is its bottom edge. On a 720-pixel
    // screen at factor 1, a window at 72 that is 200 high gets y = 720 - 272 = 448.
    helpRect_ = {pos.x / toDisplayX_, screenHeight_ - (pos.y + size.y) / toDisplayY_, size.x / toDisplayX_,
                 size.y / toDisplayY_};
    if (open) {
        // Unformatted output shows a percent sign in the game's text as it is, instead of reading
        // it as a format.
        ImGui::TextUnformatted(help_.title.c_str());
        ImGui::Separator();
        if (ImGui::BeginTable("keys", 2, ImGuiTableFlags_SizingFixedFit)) {
            for (const HelpSheet::Row& row : help_.rows) {
                ImGui::TableNextRow();
                ImGui::TableSetColumnIndex(0);
                ImGui::TextUnformatted(row.keys.c_str());
                ImGui::TableSetColumnIndex(1);
                ImGui::TextUnformatted(row.text.c_str());
            }
            // EndTable is only allowed when BeginTable returned true, whereas End below must
            // follow Begin whatever it returned.
            ImGui::EndTable();
        }
    }
    ImGui::End();
    ImGui::PopStyleVar(4);
}

}  // namespace platform
