#pragma once

#include <SDL2/SDL_events.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SDL_Window;

namespace platform {

class SdlInputSource;

// How the game window opens.
struct WindowSettings {
    std::string title = "roomclear";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;   // desktop-sized borderless fullscreen
    bool resizable = true;
    bool vsync = true;         // swap on the display's refresh (a frame limiter takes over without it)
};

// The game's one window: SDL2 with an OpenGL 3.3 core context made current on the calling
// thread. It polls SDL's events each frame, hands them to the input source (and to whoever wants
// raw events first, such as the UI drawing), keeps Screen's size equal to the drawable size, and
// reports a request to quit (the close button, or a press bound to the game's quit action, seen
// as the event arrives so the frame is not run). Mouse capture follows Cursor.
class Window {
public:
    // Gets a look at each event before the input does; returns true to keep it from the input
    // (the controls help window takes its own clicks, for example).
    using EventHook = std::function<bool(const SDL_Event&)>;

    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Starts SDL video, opens the window and its context. False with a message when the platform
    // cannot give us a window or OpenGL 3.3 core.
    bool Open(const WindowSettings& settings, std::string& error);
    void Close();
    bool isOpen() const { return window_ != nullptr; }

    // Polls every pending event. The input source may be null (nothing reads input).
    void PumpEvents(SdlInputSource* input);
    void SetEventHook(EventHook hook) { hook_ = std::move(hook); }
    // The action whose bindings (in the current engine's input) close the window; -1 for none.
    void SetQuitAction(int action) { quitAction_ = action; }
    // Applies Cursor::lockState and Cursor::visible to the platform when they changed.
    void ApplyCursor();
    void Swap();
    // Waits until the GPU (or the software rasteriser) has finished every command so far, so a
    // measured frame includes all of its drawing.
    void Finish();

    // Swap interval: true waits for the display. Returns whether the platform took it.
    bool SetVsync(bool on);
    bool vsync() const { return vsync_; }
    // The refresh rate of the display the window is on, in Hz; 0 when the platform does not say
    // (SDL's offscreen driver, for one).
    int refreshRate() const;

    bool quitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

    int drawableWidth() const { return drawableWidth_; }
    int drawableHeight() const { return drawableHeight_; }
    SDL_Window* handle() const { return window_; }
    void* glContext() const { return context_; }
    // The OpenGL version and renderer strings, for the log.
    std::string glDescription() const;

    // Reads the back buffer of the last drawn frame as rows of RGBA bytes, top row first (as
    // image files store them). False when nothing is open.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;

private:
    void UpdateSize(SdlInputSource* input);
    bool IsQuitPress(const SDL_Event& event) const;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool ownsVideo_ = false;
    bool vsync_ = false;
    bool quitRequested_ = false;
    int drawableWidth_ = 0;
    int drawableHeight_ = 0;
    int appliedLock_ = -1;
    int appliedVisible_ = -1;
    int quitAction_ = -1;
    EventHook hook_;
};

}  // namespace platform
