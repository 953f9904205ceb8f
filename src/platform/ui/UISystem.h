#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/EngineService.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/Rect.h"

namespace platform {

class Canvas;
class Engine;
class GameObject;
class Graphic;
class RectTransform;
class Selectable;
class Transform;
struct Touch;

// Hit testing and pointer routing for the canvases of the scene.
//
// Draw order: canvases by sortingOrder (then creation), and within a canvas the hierarchy in
// order, a parent before its children and earlier siblings before later ones, so later siblings
// and deeper children are on top. Hit tests go top first over active, enabled graphics with
// raycastTarget set.
//
// Layout snapshot: hit tests use the screen rects and draw order as they stood at the first
// hit test of the frame; the snapshot is taken again in the next frame, at once when a UI element
// or canvas is switched on, off or destroyed, and on RefreshLayout. Code that moves rects and
// hit-tests in the same frame calls RefreshLayout in between.
//
// Pointers: fingers by their id and the mouse as kMousePointerId. Each frame, right after the
// input service has gathered the frame's input, the UI routes its touches (began, moved, ended,
// cancelled) and, in the desktop scheme with the cursor free, the left mouse button and the
// mouse position. Tests and other wiring may call the Pointer functions directly. A press that
// lands on the UI is claimed by it for the pointer's whole life, so the joystick and look leave
// that finger alone (Input::IsTouchOverUI answers from this).
class UISystem final : public EngineService {
public:
    static constexpr int kMousePointerId = -1;
    static constexpr ServiceSlot kSlot = ServiceSlot::UI;

    // Routes the engine's input: the engine makes it right after the input service.
    explicit UISystem(Engine& engine);
    static UISystem& Of(Engine& engine);

    // The topmost hit graphic at a screen point (pixels, origin bottom-left), or null.
    Graphic* Raycast(Vector2 screenPoint);
    // Every hit graphic at the point, top first (out is cleared first).
    void RaycastAll(Vector2 screenPoint, std::vector<Graphic*>& out);
    // The control a press at the point would reach (the topmost hit's), or null.
    Selectable* ControlAt(Vector2 screenPoint);
    void RefreshLayout();
    void MarkLayoutDirty() { layoutDirty_ = true; }
    // The screen rect of a graphic in the current snapshot; false if it is not in it.
    bool SnapshotRect(const Graphic& graphic, Rect& out);

    // Pointer routing, called by the input wiring for each finger and for the mouse.
    void PointerDown(int pointerId, Vector2 screenPosition);
    void PointerMove(int pointerId, Vector2 screenPosition);
    void PointerUp(int pointerId, Vector2 screenPosition);
    // A lost touch: the control it pressed is released without a click.
    void PointerCancel(int pointerId);

    // Whether the pointer's latest position is over a UI graphic.
    bool IsPointerOverUI(int pointerId) const;
    // Whether the pointer's latest press landed on the UI (true from that press until its next).
    bool IsPointerClaimedByUI(int pointerId) const;
    bool IsPointerDown(int pointerId) const;
    // The input's question for a touch: claimed by the UI when its press was routed here, else
    // whether the UI lies where the finger came down.
    bool ClaimsTouch(const Touch& touch);

    // Releases every press that a control holds, without clicks (it is being switched off).
    void ReleasePressesOf(Selectable& control);

    // Registration by the UI components as they are switched on and off.
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    void Register(RectTransform& rect);
    void Unregister(RectTransform& rect);
    void Register(Graphic& graphic);
    void Unregister(Graphic& graphic);

    // One graphic to draw and where, in screen pixels.
    struct DrawEntry {
        Graphic* graphic;
        Rect rect;
    };
    // Every graphic to draw, bottom to top, laid out from the rects as they are now (the drawing
    // pass asks once a frame, after the frame's changes).
    const std::vector<DrawEntry>& LayoutForDrawing() {
        RefreshLayout();
        return drawList_;
    }

    int graphicCount() const { return static_cast<int>(graphics_.size()); }
    int canvasCount() const { return static_cast<int>(canvases_.size()); }

    void OnInput() override;
    void OnSceneUnloading() override;

private:
    struct Node {
        RectTransform* rect = nullptr;
        int firstGraphic = -1;   // index into graphics_, chained through graphicNext_
    };
    struct NodeSlot {
        const GameObject* object = nullptr;  // null: free
        Node node;
    };
    struct Visit {
        Transform* transform;
        Rect parentRect;
    };
    struct Pointer {
        int id = 0;
        bool down = false;
        bool overUI = false;
        bool claimed = false;
        Vector2 position;
        Ref<Selectable> target;
    };

    void EnsureSnapshot();
    void RebuildNodes();
    // The object's node in the table, made on first ask while rebuilding; FindNode gives null.
    Node& NodeFor(const GameObject& object);
    const Node* FindNode(const GameObject& object) const;
    size_t HomeOf(const GameObject& object) const;
    void LayOut(Canvas& canvas);
    Graphic* HitTop(Vector2 point);
    static Selectable* ControlOf(Graphic& graphic);
    Pointer& PointerFor(int pointerId);
    const Pointer* FindPointer(int pointerId) const;
    void Release(int pointerId, Vector2 position, bool cancelled);

    Engine* engine_ = nullptr;   // the engine whose frames the snapshot follows
    std::vector<Canvas*> canvases_;
    std::vector<RectTransform*> rects_;
    std::vector<Graphic*> graphics_;
    std::vector<int> graphicNext_;
    std::vector<NodeSlot> nodes_;  // open addressing by object, at most half full
    size_t nodeCount_ = 0;
    bool nodesDirty_ = true;

    std::vector<Canvas*> rootScratch_;
    std::vector<Visit> stack_;
    std::vector<DrawEntry> drawList_;   // bottom to top
    uint64_t snapshotFrame_ = 0;
    bool layoutDirty_ = true;

    std::vector<Pointer> pointers_;
};

}  // namespace platform
