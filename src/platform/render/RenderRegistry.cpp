/*
 * Keeps four lists of pointers to enabled components and picks the camera to draw through.
 * Components add and remove themselves, and the lists own nothing, so a component has to leave
 * before it is destroyed. The order of joining matters: it decides between several main cameras
 * and between volumes of equal priority.
 */
#include "platform/render/RenderRegistry.h"

#include <algorithm>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/Renderer.h"

namespace platform {

namespace {

template <class T>
void Add(std::vector<T*>& list, T& item) {
    // Registering twice has no effect, so one removal is always enough.
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}

template <class T>
void Remove(std::vector<T*>& list, T& item) {
    const auto it = std::find(list.begin(), list.end(), &item);
    // Erasing shifts the later entries down and keeps their order; an item that is not listed is
    // ignored.
    if (it != list.end()) list.erase(it);
}

}  // namespace

RenderRegistry::RenderRegistry() {
    // Starting capacities, not limits.
    cameras_.reserve(8);
    renderers_.reserve(256);
    lights_.reserve(32);
    volumes_.reserve(4);
}

RenderRegistry& RenderRegistry::Of(Engine& engine) { return *engine.Service<RenderRegistry>(); }

void RenderRegistry::Register(Camera& camera) { Add(cameras_, camera); }
void RenderRegistry::Unregister(Camera& camera) { Remove(cameras_, camera); }
void RenderRegistry::Register(Renderer& renderer) { Add(renderers_, renderer); }
void RenderRegistry::Unregister(Renderer& renderer) { Remove(renderers_, renderer); }
void RenderRegistry::Register(Light& light) { Add(lights_, light); }
void RenderRegistry::Unregister(Light& light) { Remove(lights_, light); }
void RenderRegistry::Register(PostProcessVolume& volume) { Add(volumes_, volume); }
void RenderRegistry::Unregister(PostProcessVolume& volume) { Remove(volumes_, volume); }

Camera* RenderRegistry::mainCamera() const {
    for (Camera* c : cameras_)
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

Camera* RenderRegistry::drawingCamera() const {
    Camera* best = mainCamera();
    if (!best) return nullptr;
    // Only a strictly greater depth takes over: with the main camera at 0 and others at 0 and 2,
    // the one at 2 wins, and on a tie the earlier choice stays.
    for (Camera* c : cameras_)
        if (c->isActiveAndEnabled() && c->depth > best->depth) best = c;
    return best;
}

}  // namespace platform
