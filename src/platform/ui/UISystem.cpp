/*
 * Decides which graphic lies under a screen point and carries finger and mouse presses to the
 * control there. OnInput turns the frame's touches and mouse state into Pointer calls, which
 * hit-test against drawList_, climb from the graphic to its control and keep the press in
 * pointers_ until Release ends it. RefreshLayout fills drawList_ by walking the root canvases,
 * with a hash table giving each object's rect and graphics. Registering edits the lists and sets
 * dirty flags; the next hit test or drawing pass rebuilds. Control handlers may call back in here,
 * so records are updated before a handler runs.
 */
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/input/Cursor.h"
#include "platform/input/InputService.h"
#include "platform/input/Touch.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace platform {

namespace {

// Released pointers are remembered (the joystick asks about a finger in the frame it lifts);
// past this many, released ones make room for new ones.
constexpr size_t kPointerRecords = 16;

template <class T>
void RemoveOne(std::vector<T*>& list, T* item) {
    const auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

// NaN and infinite positions are stopped here, before they can reach a hit test or be stored as a
// pointer's position, where they would spoil the next delta.
bool Finite(Vector2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

UISystem::UISystem(Engine& engine) : engine_(&engine) {
    // The input service must exist by now: without one no callback is set, and it would not be set
    // later.
    if (InputService* input = engine.Service<InputService>())
        input->SetTouchOverUI([this](const Touch& touch) { return ClaimsTouch(touch); });
}

UISystem& UISystem::Of(Engine& engine) { return *engine.Service<UISystem>(); }

// ---- input ----

void UISystem::OnInput() {
    InputService* input = engine_ ? engine_->Service<InputService>() : nullptr;
    if (!input) return;

    for (int i = 0; i < input->touchCount(); ++i) {
        const Touch touch = input->GetTouch(i);
        switch (touch.phase) {
            case TouchPhase::Began: PointerDown(touch.fingerId, touch.position); break;
            case TouchPhase::Moved: PointerMove(touch.fingerId, touch.position); break;
            case TouchPhase::Stationary: break;
            case TouchPhase::Ended: PointerUp(touch.fingerId, touch.position); break;
            case TouchPhase::Canceled: PointerCancel(touch.fingerId); break;
        }
    }

    // In the touch scheme the mouse arrives as a finger already. With the cursor captured for
    // mouse look it points at nothing, so a press it held is let go.
    if (input->controlScheme() != ControlScheme::Desktop) return;
    if (Cursor::lockState == CursorLockMode::Locked) {
        if (IsPointerDown(kMousePointerId)) PointerCancel(kMousePointerId);
        return;
    }
    const Vector2 mouse = input->mousePosition();
    const Pointer* known = FindPointer(kMousePointerId);
    // A still mouse skips the hit test. The move goes before the button calls, so a press that
    // began earlier gets its last delta before the release, and a click made within one frame
    // arrives as move, down, up.
    if (!known || known->position != mouse) PointerMove(kMousePointerId, mouse);
    if (input->GetMouseButtonDown(0)) PointerDown(kMousePointerId, mouse);
    if (input->GetMouseButtonUp(0)) PointerUp(kMousePointerId, mouse);
}

bool UISystem::ClaimsTouch(const Touch& touch) {
    const Pointer* p = FindPointer(touch.fingerId);
    // The stored claim answers while the press is down, and also in the frame it ends, when
    // Release has already cleared down. For other touches a record may be left from an earlier
    // press with the same id, so the start position is tested instead.
    const bool routed = p && (p->down || touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled);
    if (routed) return p->claimed;
    return Raycast(touch.startPosition) != nullptr;
}

// ---- registration ----

void UISystem::Register(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
    // The node table holds rects and graphics but no canvases, so a canvas change needs a new
    // layout and no table rebuild.
    layoutDirty_ = true;
}

void UISystem::Unregister(Canvas& canvas) {
    RemoveOne(canvases_, &canvas);
    layoutDirty_ = true;
}

void UISystem::Register(RectTransform& rect) {
    if (std::find(rects_.begin(), rects_.end(), &rect) == rects_.end()) rects_.push_back(&rect);
    nodesDirty_ = layoutDirty_ = true;
}

void UISystem::Unregister(RectTransform& rect) {
    RemoveOne(rects_, &rect);
    nodesDirty_ = layoutDirty_ = true;
}

void UISystem::Register(Graphic& graphic) {
    if (std::find(graphics_.begin(), graphics_.end(), &graphic) == graphics_.end()) graphics_.push_back(&graphic);
    nodesDirty_ = layoutDirty_ = true;
}

void UISystem::Unregister(Graphic& graphic) {
    RemoveOne(graphics_, &graphic);
    // Erasing shifts the later entries of graphics_, and the table's chains are indices into that
    // list, so they must be rebuilt before they are followed again.
    nodesDirty_ = layoutDirty_ = true;
}

void UISystem::OnSceneUnloading() {
    // The scene's controls go; what the fingers pressed reads null from here on, and no press
    // carries over into the next scene.
    for (Pointer& p : pointers_) {
        // No OnPointerUp is sent. With down cleared, the finger's later lift returns early in
        // Release, while claimed keeps its value until the next press.
        p.target = nullptr;
        p.down = false;
    }
}

// ---- layout snapshot ----

size_t UISystem::HomeOf(const GameObject& object) const {
    const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&object));
    // The mask works as a remainder only because RebuildNodes keeps the table size a power of two:
    // 64 slots give the mask 63.
    return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> 24) & (nodes_.size() - 1);
}

UISystem::Node& UISystem::NodeFor(const GameObject& object) {
    // Linear probing: start at the home slot and step on, wrapping at the end, until the object or
    // a free slot turns up. The loop has no other exit, so the table must never be full. Call it
    // only while rebuilding, since it adds entries without growing the table.
    for (size_t i = HomeOf(object);; i = (i + 1) & (nodes_.size() - 1)) {
        NodeSlot& slot = nodes_[i];
        if (slot.object == &object) return slot.node;
        if (!slot.object) {
            slot.object = &object;
            ++nodeCount_;
            return slot.node;
        }
    }
}

const UISystem::Node* UISystem::FindNode(const GameObject& object) const {
    // Before the first rebuild the table has no slots, and size() - 1 would wrap round to a huge
    // mask.
    if (nodes_.empty()) return nullptr;
    for (size_t i = HomeOf(object);; i = (i + 1) & (nodes_.size() - 1)) {
        const NodeSlot& slot = nodes_[i];
        if (slot.object == &object) return &slot.node;
        if (!slot.object) return nullptr;
    }
}

void UISystem::RebuildNodes() {
    // Twice the number of registrations, rounded up to a power of two: 10 rects and 12 graphics
    // need 44, so 16 doubles to 32 and then 64. An object with both shares one node, so the table
    // may be emptier still.
    size_t capacity = 16;
    while (capacity < (rects_.size() + graphics_.size()) * 2) capacity *= 2;
    nodes_.assign(capacity, NodeSlot{});
    nodeCount_ = 0;
    for (RectTransform* r : rects_) NodeFor(r->gameObject()).rect = r;
    graphicNext_.assign(graphics_.size(), -1);
    for (size_t i = 0; i < graphics_.size(); ++i) {
        Node& node = NodeFor(graphics_[i]->gameObject());
        // Graphics on one object draw in the order they were added to it.
        int* link = &node.firstGraphic;
        // Insertion into a linked list sorted by instance id. With ids 30, 10, 20 at indices 0, 1,
        // 2 the chain grows from 0 to 1-0 and then 1-2-0. Holding a pointer to the link lets the
        // head and the middle be handled alike.
        while (*link >= 0 && graphics_[static_cast<size_t>(*link)]->GetInstanceID() < graphics_[i]->GetInstanceID())
            link = &graphicNext_[static_cast<size_t>(*link)];
        graphicNext_[i] = *link;
        *link = static_cast<int>(i);
    }
    nodesDirty_ = false;
}

void UISystem::RefreshLayout() {
    if (nodesDirty_) RebuildNodes();
    drawList_.clear();

    rootScratch_.clear();
    // Only canvases without a Canvas above them start a walk. A nested one is reached through its
    // ancestor's hierarchy, and starting there as well would list its graphics twice.
    for (Canvas* canvas : canvases_) {
        if (!canvas->isActiveAndEnabled()) continue;
        bool nested = false;
        for (const Transform* t = canvas->transform().parent(); t && !nested; t = t->parent())
            nested = t->gameObject().GetComponent<Canvas>() != nullptr;
        if (!nested) rootScratch_.push_back(canvas);
    }
    std::sort(rootScratch_.begin(), rootScratch_.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                                  : a->GetInstanceID() < b->GetInstanceID();
    });
    for (Canvas* canvas : rootScratch_) LayOut(*canvas);

    // Stamped after the walk, so further hit tests in this frame reuse the list until something
    // marks it dirty.
    snapshotFrame_ = engine_ ? engine_->time().frameCount : 0;
    layoutDirty_ = false;
}

void UISystem::LayOut(Canvas& canvas) {
    const float scale = canvas.scaleFactor();
    const Rect screen = canvas.pixelRect();
    Transform* const root = &canvas.transform();
    stack_.clear();
    stack_.push_back({root, screen});
    // Depth first, a parent before its children and children in sibling order: the draw order.
    while (!stack_.empty()) {
        const Visit visit = stack_.back();
        stack_.pop_back();
        const GameObject& object = visit.transform->gameObject();
        // The children have not been pushed yet, so skipping an inactive object drops its whole
        // subtree.
        if (!object.activeInHierarchy()) continue;

        Rect rect = visit.parentRect;
        if (const Node* node = FindNode(object)) {
            // The canvas object covers the screen; an object without a rect spans its parent's.
            if (visit.transform != root && node->rect) rect = node->rect->PlaceIn(visit.parentRect, scale);
            for (int g = node->firstGraphic; g >= 0; g = graphicNext_[static_cast<size_t>(g)])
                drawList_.push_back({graphics_[static_cast<size_t>(g)], rect});
        }
        // Pushed last to first, because the stack hands back the newest entry: children A, B, C go
        // on as C, B, A, and A with all its descendants is done before B.
        for (int i = visit.transform->childCount() - 1; i >= 0; --i)
            stack_.push_back({visit.transform->GetChild(i), rect});
    }
}

void UISystem::EnsureSnapshot() {
    const uint64_t frame = engine_ ? engine_->time().frameCount : 0;
    if (layoutDirty_ || nodesDirty_ || frame != snapshotFrame_) RefreshLayout();
}

// Searches the list from the start, so the cost grows with the number of graphics. On false, out
// is left as it was.
bool UISystem::SnapshotRect(const Graphic& graphic, Rect& out) {
    EnsureSnapshot();
    for (const DrawEntry& e : drawList_) {
        if (e.graphic == &graphic) {
            out = e.rect;
            return true;
        }
    }
    return false;
}

// ---- hit testing ----

Graphic* UISystem::HitTop(Vector2 point) {
    EnsureSnapshot();
    // drawList_ runs bottom to top, so the first match from the back is the topmost. Testing
    // before the decrement keeps the unsigned index from wrapping on an empty list.
    for (size_t i = drawList_.size(); i-- > 0;) {
        const DrawEntry& e = drawList_[i];
        if (e.graphic->raycastTarget && e.rect.Contains(point)) return e.graphic;
    }
    return nullptr;
}

Graphic* UISystem::Raycast(Vector2 screenPoint) {
    if (!Finite(screenPoint)) return nullptr;
    return HitTop(screenPoint);
}

Selectable* UISystem::ControlAt(Vector2 screenPoint) {
    Graphic* hit = Raycast(screenPoint);
    return hit ? ControlOf(*hit) : nullptr;
}

void UISystem::RaycastAll(Vector2 screenPoint, std::vector<Graphic*>& out) {
    out.clear();
    if (!Finite(screenPoint)) return;
    EnsureSnapshot();
    for (size_t i = drawList_.size(); i-- > 0;) {
        const DrawEntry& e = drawList_[i];
        if (e.graphic->raycastTarget && e.rect.Contains(screenPoint)) out.push_back(e.graphic);
    }
}

// Climbs from the graphic through its parents to the nearest active, enabled control, so a press
// on a label inside a button reaches the button. A disabled control is passed over and the climb
// goes on above it.
Selectable* UISystem::ControlOf(Graphic& graphic) {
    for (const Transform* t = &graphic.transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            auto* control = dynamic_cast<Selectable*>(c.get());
            if (control && control->isActiveAndEnabled()) return control;
        }
    }
    return nullptr;
}

// ---- pointers ----

UISystem::Pointer& UISystem::PointerFor(int pointerId) {
    for (Pointer& p : pointers_)
        if (p.id == pointerId) return p;
    if (pointers_.size() >= kPointerRecords) {
        const auto released = std::find_if(pointers_.begin(), pointers_.end(), [](const Pointer& p) { return !p.down; });
        if (released != pointers_.end()) pointers_.erase(released);
    }
    if (pointers_.capacity() < kPointerRecords) pointers_.reserve(kPointerRecords);
    Pointer fresh;
    fresh.id = pointerId;
    pointers_.push_back(std::move(fresh));
    return pointers_.back();
}

const UISystem::Pointer* UISystem::FindPointer(int pointerId) const {
    for (const Pointer& p : pointers_)
        if (p.id == pointerId) return &p;
    return nullptr;
}

void UISystem::PointerDown(int pointerId, Vector2 position) {
    if (!Finite(position)) {
        Log::Debug("UI pointer down ignored: position is not finite");
        return;
    }
    // A second down without an up means the up was lost: end the old press first.
    if (const Pointer* old = FindPointer(pointerId); old && old->down) Release(pointerId, old->position, true);

    Graphic* hit = HitTop(position);
    Selectable* control = hit ? ControlOf(*hit) : nullptr;
    {
        Pointer& p = PointerFor(pointerId);
        p.down = true;
        p.position = position;
        p.overUI = hit != nullptr;
        p.claimed = hit != nullptr;
        p.target = control;
    }
    if (!control) return;
    // Set before the call so that a control switched off by its own press handler is released.
    if (!control->OnPointerDown({pointerId, position, {}})) {
        // Looked up again because the handler may have changed pointers_. A control that declines
        // the press gets no moves or release, yet the pointer stays down and claimed. The
        // comparison spares a target set by a newer press.
        Pointer& p = PointerFor(pointerId);
        if (p.target == control) p.target = nullptr;
    }
}

void UISystem::PointerMove(int pointerId, Vector2 position) {
    if (!Finite(position)) return;
    const bool over = HitTop(position) != nullptr;
    Pointer& p = PointerFor(pointerId);
    const Vector2 delta = position - p.position;
    p.position = position;
    p.overUI = over;
    // Moves go to the control that took the press, even once the pointer has left it, and a
    // pointer that is not down only updates its position and overUI.
    Selectable* target = p.down ? p.target.get() : nullptr;
    if (target) target->OnPointerMove({pointerId, position, delta});
}

void UISystem::PointerUp(int pointerId, Vector2 position) {
    if (!Finite(position)) return;
    Release(pointerId, position, false);
}

void UISystem::PointerCancel(int pointerId) {
    if (const Pointer* p = FindPointer(pointerId)) Release(pointerId, p->position, true);
}

// Ends a press once: a pointer that is unknown or already up is ignored. A cancelled release skips
// the hit test, so the control is told the pointer is not over it and overUI keeps its last value.
void UISystem::Release(int pointerId, Vector2 position, bool cancelled) {
    const Pointer* found = FindPointer(pointerId);
    if (!found || !found->down) return;
    Graphic* hit = cancelled ? nullptr : HitTop(position);

    Pointer& p = PointerFor(pointerId);
    const Vector2 delta = position - p.position;
    // The record is settled before the handler runs. If the handler switches its control off,
    // ReleasePressesOf finds no target here and sends no second OnPointerUp.
    p.down = false;
    p.position = position;
    if (!cancelled) p.overUI = hit != nullptr;
    Selectable* target = p.target.get();
    p.target = nullptr;
    if (!target) return;
    // Controls are compared, not graphics: pressing a button's background and lifting on its label
    // still counts as over.
    const bool over = hit && ControlOf(*hit) == target;
    target->OnPointerUp({pointerId, position, delta}, over);
}

void UISystem::ReleasePressesOf(Selectable& control) {
    // Index loop: a release handler may press or lift other pointers.
    for (size_t i = 0; i < pointers_.size(); ++i) {
        if (pointers_[i].target.get() != &control) continue;
        // Cleared first so that a nested call cannot release the same press twice. The pointer
        // stays down and claimed, and its later lift finds no target. The event is a copy, as the
        // handler may move the records.
        pointers_[i].target = nullptr;
        const PointerEvent event{pointers_[i].id, pointers_[i].position, {}};
        control.OnPointerUp(event, false);
    }
}

bool UISystem::IsPointerOverUI(int pointerId) const {
    const Pointer* p = FindPointer(pointerId);
    return p && p->overUI;
}

bool UISystem::IsPointerClaimedByUI(int pointerId) const {
    const Pointer* p = FindPointer(pointerId);
    return p && p->claimed;
}

bool UISystem::IsPointerDown(int pointerId) const {
    const Pointer* p = FindPointer(pointerId);
    return p && p->down;
}

}  // namespace platform
