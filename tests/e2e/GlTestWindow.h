#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/GlRenderer.h"
#include "platform/ui/UIRenderer.h"
#include "platform/window/DriverAllocations.h"
#include "platform/window/Window.h"

namespace e2e {

// One small offscreen window shared by the drawing tests of this program (opening a context per
// test would only repeat the driver's start-up). SDL's offscreen driver needs no display.
class GlTestWindow {
public:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 90;

    static platform::Window* Get() {
        static GlTestWindow holder;
        return holder.window_.isOpen() ? &holder.window_ : nullptr;
    }
    static const std::string& error() { return error_; }

    // The pixel at x, y counted from the bottom-left, as screen positions are.
    struct Pixel {
        int r, g, b;
    };
    struct Frame {
        std::vector<uint8_t> rgba;
        int width = 0, height = 0;
        Pixel At(int x, int y) const {
            const size_t i = (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
            return {rgba[i], rgba[i + 1], rgba[i + 2]};
        }
    };
    static Frame Read() {
        Frame f;
        if (platform::Window* w = Get()) w->ReadPixels(f.rgba, f.width, f.height);
        return f;
    }

private:
    GlTestWindow() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        const platform::DriverAllocations driver;
        platform::WindowSettings s;
        s.width = kWidth;
        s.height = kHeight;
        s.vsync = false;
        s.resizable = false;
        if (!window_.Open(s, error_)) return;
        // One frame drawn and shown now: the driver sets some things up lazily on the first.
        platform::Engine warm;
        platform::GlRenderer& renderer = platform::GlRenderer::Of(warm);
        platform::UIRenderer& ui = platform::UIRenderer::Of(warm);
        if (renderer.Initialize(error_) && ui.Initialize(window_.handle(), window_.glContext(), error_)) {
            renderer.SetOutputSize(kWidth, kHeight);
            renderer.Render();
            ui.Render();
            window_.Swap();
        }
        ui.Shutdown();
        renderer.Shutdown();
    }
    ~GlTestWindow() {
        const platform::DriverAllocations driver;
        window_.Close();
    }

    platform::Window window_;
    static inline std::string error_;
};

}  // namespace e2e
