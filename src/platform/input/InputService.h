#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/EngineService.h"
#include "platform/input/ControlScheme.h"
#include "platform/input/InputActions.h"
#include "platform/input/InputSource.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector2.h"

namespace platform {

class Engine;

// Builds each frame's input state (step 1 of the frame) from its sources and answers the
// questions the Input facade asks. One per engine, made with it; InputService::Of reaches it.
//
// Sources report raw events through the event calls below; the service turns them into the
// per-frame view: keys and buttons held / pressed this frame / released this frame, mouse
// motion this frame, and touches with their phases. Nothing here allocates once running.
class InputService final : public EngineService {
public:
    static constexpr ServiceSlot kSlot = ServiceSlot::Input;
    static constexpr int kMaxTouches = 16;
    static constexpr int kMouseButtonCount = 5;   // 0 left, 1 right, 2 middle, 3 and 4 side
    // Mouse motion in pixels becomes the "Mouse X"/"Mouse Y" axes at this scale.
    static constexpr float kMouseAxisScale = 0.1f;

    // Decides whether a touch landed on a UI element (the UI's hit test sets it).
    using TouchOverUI = std::function<bool(const Touch&)>;

    InputService();
    ~InputService() override;

    static InputService& Of(Engine& engine);
    // The service of the current engine, or null when there is no engine.
    static InputService* Current();

    // --- sources, polled in the order they were added; the service owns them
    template <class T>
    T* AddSource(std::unique_ptr<T> source) {
        T* raw = source.get();
        sources_.push_back(std::move(source));
        return raw;
    }
    void RemoveSource(InputSource* source);

    // --- settings
    ControlScheme controlScheme() const { return scheme_; }
    void SetControlScheme(ControlScheme scheme) { scheme_ = scheme; }
    void SetTouchOverUI(TouchOverUI hook) { touchOverUI_ = std::move(hook); }
    // The game's action bindings (the game installs its table at start-up).
    InputActions& actions() { return actions_; }
    const InputActions& actions() const { return actions_; }

    // --- holding input back from the game (a full-screen advertisement is up)
    // While any hold is on, game code reads no input through Input: every key and button is up,
    // no finger is down, the mouse stands still. The UI reads the service itself, so it still
    // routes pointers. Holds nest; each Hold is undone by one Release.
    void HoldGameInput() { ++gameHolds_; }
    void ReleaseGameInput() {
        if (gameHolds_ > 0) --gameHolds_;
    }
    bool gameInputHeld() const { return gameHolds_ > 0; }

    // --- the frame's state
    bool GetKey(KeyCode key) const { return Has(key, kHeld); }
    bool GetKeyDown(KeyCode key) const { return Has(key, kDown); }
    bool GetKeyUp(KeyCode key) const { return Has(key, kUp); }
    bool anyKey() const { return heldKeys_ > 0; }
    bool anyKeyDown() const { return anyKeyDown_; }
    bool GetMouseButton(int button) const { return HasButton(button, kHeld); }
    bool GetMouseButtonDown(int button) const { return HasButton(button, kDown); }
    bool GetMouseButtonUp(int button) const { return HasButton(button, kUp); }
    // An action is held while any of its bindings is held, pressed in a frame where one of them
    // was pressed, released in a frame where one was released. Unbound or unknown ids read false.
    bool GetAction(int action) const { return HasAction(action, kHeld); }
    bool GetActionDown(int action) const { return HasAction(action, kDown); }
    bool GetActionUp(int action) const { return HasAction(action, kUp); }
    // "Mouse X", "Mouse Y" (motion this frame × 0.1, y up) and "Mouse ScrollWheel"; 0 for
    // any other name.
    float GetAxis(std::string_view name) const;
    Vector2 mousePosition() const { return mousePosition_; }
    Vector2 mouseDelta() const { return mouseDelta_; }
    Vector2 mouseScrollDelta() const { return scrollDelta_; }

    int touchCount() const { return touchCount_; }
    // The touch at index (0 .. touchCount-1), in the order the fingers came down. An index
    // out of range reads as an empty touch with finger id -1.
    const Touch& GetTouch(int index) const;
    // The touch of a finger this frame, or null.
    const Touch* FindTouch(int fingerId) const;
    bool IsFingerInUse(int fingerId) const { return FindSlot(fingerId) >= 0; }
    bool IsTouchOverUI(int fingerId) const;

    // Frames since this service began, counting the one being built (1 in the first frame).
    uint64_t frame() const { return frame_; }
    // Real seconds from the engine's start to the start of the frame being built.
    double frameStartTime() const { return frameStartTime_; }

    // --- events, for sources (and tests), valid during Poll or between frames
    void SetKey(KeyCode key, bool down);
    void SetMouseButton(int button, bool down);
    void SetMousePosition(Vector2 pixels);
    void AddMouseMotion(Vector2 pixels);   // y up: moving the mouse up is positive
    void AddScroll(Vector2 notches);
    void TouchDown(int fingerId, Vector2 position);
    void TouchMove(int fingerId, Vector2 position);
    void TouchUp(int fingerId, Vector2 position);
    void TouchCancel(int fingerId);
    // Lets go of everything held: keys, buttons and fingers (the window lost focus).
    void ReleaseAll();

    void OnInput() override;

private:
    static constexpr uint8_t kHeld = 1;
    static constexpr uint8_t kDown = 2;
    static constexpr uint8_t kUp = 4;

    struct Slot {
        Touch touch;
        bool endPending = false;     // lifted in the frame it began: Ended comes next frame
        bool cancelPending = false;
    };

    bool Has(KeyCode key, uint8_t flag) const;
    bool HasButton(int button, uint8_t flag) const;
    bool HasAction(int action, uint8_t flag) const;
    void BeginFrame();
    int FindSlot(int fingerId) const;
    void EndTouch(int fingerId, Vector2 position, bool canceled, bool usePosition);

    std::vector<std::unique_ptr<InputSource>> sources_;
    ControlScheme scheme_ = ControlScheme::Desktop;
    TouchOverUI touchOverUI_;
    InputActions actions_;

    std::array<uint8_t, kKeyCodeCount> keys_{};
    std::array<uint8_t, kMouseButtonCount> buttons_{};
    int heldKeys_ = 0;
    bool anyKeyDown_ = false;
    Vector2 mousePosition_;
    Vector2 mouseDelta_;
    Vector2 scrollDelta_;

    std::array<Slot, kMaxTouches> slots_{};
    int touchCount_ = 0;

    uint64_t frame_ = 0;
    double frameStartTime_ = 0.0;
    int gameHolds_ = 0;
};

}  // namespace platform
