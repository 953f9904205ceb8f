#include "platform/ui/RectTransform.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UISystem.h"

namespace platform {

Rect RectTransform::PlaceIn(const Rect& parent, float scale) const {
    const float left = parent.x + anchorMin.x * parent.width;
    const float bottom = parent.y + anchorMin.y * parent.height;
    const float spanX = (anchorMax.x - anchorMin.x) * parent.width;
    const float spanY = (anchorMax.y - anchorMin.y) * parent.height;
    const float width = spanX + sizeDelta.x * scale;
    const float height = spanY + sizeDelta.y * scale;
    // The pivot sits at the anchor point blended by the pivot, moved by the anchored position.
    const float pivotX = left + spanX * pivot.x + anchoredPosition.x * scale;
    const float pivotY = bottom + spanY * pivot.y + anchoredPosition.y * scale;
    return {pivotX - width * pivot.x, pivotY - height * pivot.y, width, height};
}

Rect RectTransform::ScreenRect() const {
    // Walk up once, then lay the chain out from the outermost canvas down. Hierarchies deeper
    // than this are laid out from their deepest part only; no UI comes near it.
    constexpr int kMaxDepth = 64;
    const Transform* chain[kMaxDepth];
    int depth = 0;
    for (const Transform* t = &transform(); t && depth < kMaxDepth; t = t->parent()) chain[depth++] = t;

    int start = depth;
    float scale = 1.0f;
    for (int i = depth - 1; i >= 0; --i) {
        if (const Canvas* canvas = chain[i]->gameObject().GetComponent<Canvas>()) {
            start = i;
            scale = canvas->scaleFactor();
            break;
        }
    }
    Rect rect(0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    // The canvas object itself covers the screen; below it each rect sits in its parent's.
    for (int i = start - 1; i >= 0; --i)
        if (const RectTransform* r = chain[i]->gameObject().GetComponent<RectTransform>()) rect = r->PlaceIn(rect, scale);
    return rect;
}

void RectTransform::Stretch() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    sizeDelta = {0.0f, 0.0f};
    anchoredPosition = {0.0f, 0.0f};
}

void RectTransform::Place(Vector2 anchor, Vector2 size, Vector2 position) {
    anchorMin = anchor;
    anchorMax = anchor;
    pivot = anchor;
    sizeDelta = size;
    anchoredPosition = position;
}

void RectTransform::OnEnable() { UISystem::Of(gameObject().engine()).Register(*this); }

void RectTransform::OnDisable() {
    if (UISystem* ui = gameObject().engine().Service<UISystem>()) ui->Unregister(*this);
}

}  // namespace platform
