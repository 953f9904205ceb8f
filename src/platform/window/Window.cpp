/*
 * Owns the SDL window and its OpenGL context, and links them to the engine's screen size, input
 * and cursor state. Open starts the video system if needed, then creates the window and context;
 * Close undoes whatever part of that was reached, so it serves failed opens and the destructor
 * alike. While open, PumpEvents refreshes the sizes and passes events to the quit check, the hook
 * and the input source in that order, ApplyCursor sends cursor changes to SDL, and Swap shows the
 * frame. Most calls do nothing when there is no window or context.
 */
#include "platform/window/Window.h"

#include <SDL2/SDL.h>

#include <algorithm>

// Must come before the include: the header declares the OpenGL functions called below only when
// this is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include "platform/core/Screen.h"
#include "platform/input/Cursor.h"
#include "platform/input/InputService.h"
#include "platform/input/SdlInputSource.h"

namespace platform {

Window::~Window() { Close(); }

bool Window::Open(const WindowSettings& settings, std::string& error) {
    // A second call succeeds without applying the new settings; Close first to change them.
    if (window_) return true;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = std::string("cannot start the video system: ") + SDL_GetError();
            return false;
        }
        // Remembered so that Close shuts the video system down only if this window started it,
        // leaving it running for anyone who did so earlier.
        ownsVideo_ = true;
    }

    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The scene draws into its own buffers (scaled, multisampled); the window's needs no depth.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const int width = settings.width > 0 ? settings.width : 1280;
    const int height = settings.height > 0 ? settings.height : 720;
    window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               flags);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        Close();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("cannot get an OpenGL 3.3 core context: ") + SDL_GetError();
        Close();
        return false;
    }
    // The swap interval belongs to the current context, so this precedes SetVsync.
    SDL_GL_MakeCurrent(window_, context_);
    SetVsync(settings.vsync);
    quitRequested_ = false;
    appliedLock_ = -1;
    // Visibility is only ever 0 or 1, so -1 differs from both and the first ApplyCursor is sure to
    // tell SDL.
    appliedVisible_ = -1;
    // Gives Screen its size at once, before any event is pumped; no input source is known here.
    UpdateSize(nullptr);
    return true;
}

// Works in the reverse order of Open: the context goes before its window, and the window before
// the video system. Each handle is cleared as it goes, so closing twice is harmless.
void Window::Close() {
    if (window_ && (SDL_GetRelativeMouseMode() == SDL_TRUE)) SDL_SetRelativeMouseMode(SDL_FALSE);
    if (context_) {
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (ownsVideo_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        ownsVideo_ = false;
    }
}

bool Window::SetVsync(bool on) {
    if (!window_) return false;
    // Adaptive sync first where the driver has it, so a late frame tears instead of waiting.
    bool ok = false;
    if (on) ok = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    else ok = SDL_GL_SetSwapInterval(0) == 0;
    // Records what took effect, not what was asked: if the driver refuses both intervals, vsync_
    // is false and so is the result. Switching off returns true with vsync_ false.
    vsync_ = on && ok;
    return ok;
}

// Returns 0 when the rate is unknown, whether there is no window, the query fails or SDL reports
// none.
int Window::refreshRate() const {
    SDL_DisplayMode mode{};
    if (!window_ || SDL_GetWindowDisplayMode(window_, &mode) != 0) return 0;
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

void Window::UpdateSize(SdlInputSource* input) {
    if (!window_) return;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // Kept at 1 or more, so a window without a drawable area never yields a zero size. On a
    // display scaled by two, a 1280 by 720 window stores 2560 by 1440 here, while the input source
    // is given 1280 by 720.
    drawableWidth_ = w > 0 ? w : 1;
    drawableHeight_ = h > 0 ? h : 1;
    Screen::SetSize(drawableWidth_, drawableHeight_);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    // Mouse events come in window units, which differ from pixels on high-DPI displays.
    if (input) input->SetWindowSize(ww, wh);
}

void Window::PumpEvents(SdlInputSource* input) {
    if (!window_) return;
    UpdateSize(input);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                quitRequested_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) quitRequested_ = true;
                // Done in the middle of the queue so that mouse events after the resize are read
                // against the new window size.
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESIZED)
                    UpdateSize(input);
                break;
            case SDL_KEYDOWN:
            case SDL_MOUSEBUTTONDOWN:
                // Checked ahead of the hook, so a hook that consumes the event cannot hold back
                // the quit action.
                if (IsQuitPress(event)) quitRequested_ = true;
                break;
            default:
                break;
        }
        if (hook_ && hook_(event)) continue;
        if (input) input->HandleEvent(event);
    }
}

// Pass only key-down or mouse-button-down events: anything that is not a key is read as a button
// from the event union. Without an input service or a quit action in range, no press quits.
bool Window::IsQuitPress(const SDL_Event& event) const {
    const InputService* input = InputService::Current();
    if (!input || !InputActions::InRange(quitAction_)) return false;
    InputBinding press;
    if (event.type == SDL_KEYDOWN) press = InputBinding::Key(SdlInputSource::KeyFromSdl(event.key.keysym.sym));
    // A touch SDL also reports as a click is a finger, not a button press.
    else if (event.button.which != SDL_TOUCH_MOUSEID) press = InputBinding::Mouse(SdlInputSource::ButtonFromSdl(event.button.button));
    return input->actions().IsBoundTo(quitAction_, press);
}

void Window::ApplyCursor() {
    if (!window_) return;
    const int lock = static_cast<int>(Cursor::lockState);
    // SDL is called only on a change, so this can run every frame.
    if (lock != appliedLock_) {
        appliedLock_ = lock;
        SDL_SetRelativeMouseMode(Cursor::lockState == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
        // Any state but None keeps the pointer inside the window; only Locked also switches to
        // relative motion.
        SDL_SetWindowGrab(window_, Cursor::lockState == CursorLockMode::None ? SDL_FALSE : SDL_TRUE);
    }
    // Locked hides the cursor even while Cursor::visible is true, and unlocking brings it back
    // without touching that flag.
    const int visible = Cursor::visible && Cursor::lockState != CursorLockMode::Locked ? 1 : 0;
    if (visible != appliedVisible_) {
        appliedVisible_ = visible;
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    }
}

void Window::Swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

void Window::Finish() {
    // Blocks until the GPU has carried out all commands issued so far.
    if (context_) glFinish();
}

std::string Window::glDescription() const {
    if (!context_) return {};
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string("OpenGL ") + (version ? version : "?") + " on " + (renderer ? renderer : "?");
}

// Copies the finished frame as tightly packed RGBA, top row first. Call it after drawing and
// before Swap, since the back buffer's contents are undefined once swapped. On false the outputs
// are untouched.
bool Window::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
    if (!window_ || !context_) return false;
    width = drawableWidth_;
    height = drawableHeight_;
    // Four bytes a pixel: 1920 wide gives 7680 bytes a row, and 1080 rows give 8294400 in all.
    const size_t row = static_cast<size_t>(width) * 4;
    rgba.resize(row * static_cast<size_t>(height));
    // Framebuffer 0 is the window's own. This binding and the pack alignment stay set afterwards.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // A screenshot is opaque whatever alpha the window's buffer kept.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    // OpenGL's rows start at the bottom; image files start at the top.
    std::vector<uint8_t> swap(row);
    // Swaps rows from the outside in. With height 5, rows 0 and 4 then 1 and 3 trade places, and
    // the middle row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = rgba.data() + static_cast<size_t>(y) * row;
        uint8_t* b = rgba.data() + static_cast<size_t>(height - 1 - y) * row;
        std::copy(a, a + row, swap.data());
        std::copy(b, b + row, a);
        std::copy(swap.data(), swap.data() + row, b);
    }
    return true;
}

}  // namespace platform
