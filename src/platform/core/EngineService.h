#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// The engine's services, one slot each, in the order their hooks run within a step: input is
// gathered before the UI routes it; the scene is drawn before the UI goes on top of it; the
// frame's sound follows its picture. Every slot is filled when the engine starts, except the
// window's drawing services (the scene renderer and the UI renderer), which the app puts in
// their slots when it opens a window; a headless engine leaves them empty.
enum class ServiceSlot : uint8_t {
    Input,
    UI,
    Advertising,   // its reports go out after the UI has routed the frame's presses
    Physics,
    Animation,
    Navigation,
    RenderRegistry,
    SceneRenderer,
    UIRenderer,
    Audio,
    Count,
};
inline constexpr size_t kServiceSlotCount = static_cast<size_t>(ServiceSlot::Count);

// A subsystem that takes part in the frame: input, physics, animation, navigation, drawing.
// Each hook runs at its place in the frame order; the time-driven ones are skipped while the
// time scale is 0. An engine service names its slot as `static constexpr ServiceSlot kSlot`.
class EngineService {
public:
    virtual ~EngineService() = default;

    virtual void OnInput() {}                    // 1. input for this frame
    virtual void OnPhysics(float deltaTime) { (void)deltaTime; }     // 4. step and trigger events
    virtual void OnAnimation(float deltaTime) { (void)deltaTime; }   // 7. animators advance
    virtual void OnNavigation(float deltaTime) { (void)deltaTime; }  // 8. the crowd moves
    virtual void OnSceneUnloading() {}           // before a scene's objects are destroyed
    virtual void OnSceneLoaded(int buildIndex) { (void)buildIndex; }  // after a scene is built
    virtual void OnPresent() {}                  // 10. drawing, after destroys and scene loads
};

}  // namespace platform
