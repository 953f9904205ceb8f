/*
 * Draws one complete loading frame by itself: it clears the window's framebuffer, opens an ImGui
 * frame, queues the bar and the scene name, then renders them. The early return comes before any
 * frame is opened, so a false result leaves none half done.
 */
#include "platform/ui/LoadingCard.h"

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>
#include <cmath>

#include "platform/render/GlApi.h"

namespace platform {

bool LoadingCard::Draw(int width, int height, const std::string& sceneName, float fraction) {
    if (!ImGui::GetCurrentContext() || width <= 0 || height <= 0) return false;
    // Finiteness is tested first because clamp would let NaN through into the bar's width.
    const float done = std::isfinite(fraction) ? std::clamp(fraction, 0.0f, 1.0f) : 0.0f;

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    // glClear respects the scissor box, so a leftover one would leave part of the window
    // uncleared.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.06f, 0.07f, 0.09f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    const ImGuiIO& io = ImGui::GetIO();
    // Layout uses ImGui's display size, which can differ from the pixel size given to glViewport.
    // At 1280 x 720 the bar runs from x 320 to 960, and half done fills it to 640.
    const float w = io.DisplaySize.x, h = io.DisplaySize.y;
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    // The bar: the middle half of the width, a little below the centre.
    const float x0 = w * 0.25f, x1 = w * 0.75f, y0 = h * 0.56f, y1 = y0 + std::max(4.0f, h * 0.02f);
    list.AddRectFilled(ImVec2(x0, y0), ImVec2(x1, y1), IM_COL32(52, 56, 64, 255));
    list.AddRectFilled(ImVec2(x0, y0), ImVec2(x0 + (x1 - x0) * done, y1), IM_COL32(214, 176, 92, 255));
    const float size = std::max(12.0f, h * 0.05f);
    const ImVec2 text = ImGui::GetFont()->CalcTextSizeA(size, w, 0.0f, sceneName.c_str());
    list.AddText(ImGui::GetFont(), size, ImVec2(std::floor((w - text.x) * 0.5f), std::floor(y0 - size * 1.6f)),
                 IM_COL32(235, 235, 235, 255), sceneName.c_str());
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    return true;
}

}  // namespace platform
