#pragma once

#include <vector>

#include "platform/core/EngineService.h"

namespace platform {

class Camera;
class Engine;
class Light;
class PostProcessVolume;
class Renderer;

// Everything a drawing pass needs to find: the active, enabled cameras, renderers, lights and
// post-processing volumes, each list in the order its members became enabled. Components
// join in OnEnable and leave in OnDisable; nothing here allocates once the lists have grown.
class RenderRegistry final : public EngineService {
public:
    static constexpr ServiceSlot kSlot = ServiceSlot::RenderRegistry;
    RenderRegistry();

    static RenderRegistry& Of(Engine& engine);

    void Register(Camera& camera);
    void Unregister(Camera& camera);
    void Register(Renderer& renderer);
    void Unregister(Renderer& renderer);
    void Register(Light& light);
    void Unregister(Light& light);
    void Register(PostProcessVolume& volume);
    void Unregister(PostProcessVolume& volume);

    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Renderer*>& renderers() const { return renderers_; }
    const std::vector<Light*>& lights() const { return lights_; }
    const std::vector<PostProcessVolume*>& volumes() const { return volumes_; }

    // The first camera tagged "MainCamera"; null when there is none.
    Camera* mainCamera() const;
    // The camera a frame is drawn through: the main camera, or an enabled camera of higher
    // depth that stands in for it (the under-door view); null without a main camera.
    Camera* drawingCamera() const;

private:
    std::vector<Camera*> cameras_;
    std::vector<Renderer*> renderers_;
    std::vector<Light*> lights_;
    std::vector<PostProcessVolume*> volumes_;
};

}  // namespace platform
