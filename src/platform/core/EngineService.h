#pragma once

namespace platform {

// A subsystem that takes part in the frame: input, physics, animation, navigation, drawing.
// Each hook runs at its place in the frame order; the time-driven ones are skipped while the
// time scale is 0.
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
