/*
 * Turns raw source events into one frame's input state. OnInput advances the frame counter, has
 * BeginFrame clear what belonged to the last frame, then polls the sources, whose event calls
 * write flags, motion sums and touch slots. Keys and buttons are bytes of flag bits that the
 * queries mask, and an action is answered by looking up its bindings in those same bytes. Current
 * touches fill the front of slots_ up to touchCount_, and an ended one keeps its slot until the
 * next BeginFrame.
 */
#include "platform/input/InputService.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace platform {

namespace {

// GetTouch returns a reference, so its out-of-range answer needs an object that outlives the call.
const Touch kNoTouch{};

}  // namespace

InputService::InputService() { sources_.reserve(4); }

InputService::~InputService() = default;

InputService& InputService::Of(Engine& engine) { return *engine.Service<InputService>(); }

InputService* InputService::Current() {
    const Engine* engine = Engine::Current();
    return engine ? engine->Service<InputService>() : nullptr;
}

void InputService::RemoveSource(InputSource* source) {
    // The service owns its sources, so erasing one also destroys it and the caller's pointer
    // dangles afterwards. A pointer that matches no source changes nothing.
    sources_.erase(std::remove_if(sources_.begin(), sources_.end(),
                                  [source](const std::unique_ptr<InputSource>& s) { return s.get() == source; }),
                   sources_.end());
}

// ---------------------------------------------------------------------------- the frame

void InputService::OnInput() {
    const Engine* engine = Engine::Current();
    frameStartTime_ = engine ? engine->time().unscaledTime : 0.0;
    ++frame_;
    // Must come before the polling, or it would wipe the presses and motion the sources report for
    // this frame.
    BeginFrame();
    // Indexing, with the size read again each round, keeps the loop valid if a source adds another
    // during its Poll; the new one is then polled in the same frame.
    for (size_t i = 0; i < sources_.size(); ++i) sources_[i]->Poll(*this);
}

void InputService::BeginFrame() {
    // Only the held bit carries over; the down and up bits last a single frame.
    for (uint8_t& k : keys_) k &= kHeld;
    for (uint8_t& b : buttons_) b &= kHeld;
    anyKeyDown_ = false;
    mouseDelta_ = Vector2::zero();
    scrollDelta_ = Vector2::zero();

    // Touches that reported their end last frame are gone now; the rest stand still until a
    // source says they moved. A finger lifted in the frame it came down reports Began then,
    // and its end now, so that nobody misses a quick tap.
    int kept = 0;
    for (int i = 0; i < touchCount_; ++i) {
        Slot& slot = slots_[static_cast<size_t>(i)];
        const TouchPhase phase = slot.touch.phase;
        if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) continue;
        slot.touch.deltaPosition = Vector2::zero();
        if (slot.endPending || slot.cancelPending) {
            slot.touch.phase = slot.cancelPending ? TouchPhase::Canceled : TouchPhase::Ended;
            slot.endPending = slot.cancelPending = false;
        } else {
            slot.touch.phase = TouchPhase::Stationary;
        }
        // Closes the gaps left by departed touches while keeping the order in which the fingers
        // came down. With slots A, B, C and B ended, C moves from index 2 to index 1.
        if (kept != i) slots_[static_cast<size_t>(kept)] = slot;
        ++kept;
    }
    touchCount_ = kept;
}

// ---------------------------------------------------------------------------- keys and mouse

bool InputService::Has(KeyCode key, uint8_t flag) const {
    const int index = static_cast<int>(key);
    // Index 0 is KeyCode::None, which never reads as pressed; SetKey refuses it too.
    if (index <= 0 || index >= kKeyCodeCount) return false;
    return (keys_[static_cast<size_t>(index)] & flag) != 0;
}

bool InputService::HasButton(int button, uint8_t flag) const {
    if (button < 0 || button >= kMouseButtonCount) return false;
    return (buttons_[static_cast<size_t>(button)] & flag) != 0;
}

bool InputService::HasAction(int action, uint8_t flag) const {
    for (const InputBinding& b : actions_.Bindings(action)) {
        // Bindings returns only bound entries, so whatever is not a key here is a mouse button.
        if (b.device == InputBinding::Device::Key ? Has(b.key, flag) : HasButton(b.button, flag)) return true;
    }
    return false;
}

void InputService::SetKey(KeyCode key, bool down) {
    const int index = static_cast<int>(key);
    if (index <= 0 || index >= kKeyCodeCount) return;
    uint8_t& k = keys_[static_cast<size_t>(index)];
    // Repeats of a held key and releases of a key never pressed change nothing.
    if (down && !(k & kHeld)) {
        // heldKeys_ changes only together with the held bit, which is what lets anyKey answer from
        // the count without a scan.
        k |= kHeld | kDown;
        ++heldKeys_;
        anyKeyDown_ = true;
    } else if (!down && (k & kHeld)) {
        // The down bit is left alone, so a tap within one frame shows as both pressed and
        // released: 0 becomes 3 on the press, then 6 (down and up, not held).
        k = static_cast<uint8_t>((k & ~kHeld) | kUp);
        --heldKeys_;
    }
}

void InputService::SetMouseButton(int button, bool down) {
    if (button < 0 || button >= kMouseButtonCount) return;
    uint8_t& b = buttons_[static_cast<size_t>(button)];
    // Same transitions as SetKey, but without heldKeys_ and anyKeyDown_: anyKey and anyKeyDown
    // answer for the keyboard alone.
    if (down && !(b & kHeld))
        b |= kHeld | kDown;
    else if (!down && (b & kHeld))
        b = static_cast<uint8_t>((b & ~kHeld) | kUp);
}

void InputService::SetMousePosition(Vector2 pixels) {
    if (std::isfinite(pixels.x) && std::isfinite(pixels.y)) mousePosition_ = pixels;
}

void InputService::AddMouseMotion(Vector2 pixels) {
    // Adds up, so several motion events in one frame count together. A NaN or infinity is dropped
    // because it would spoil the sum for the rest of the frame.
    if (std::isfinite(pixels.x) && std::isfinite(pixels.y)) mouseDelta_ += pixels;
}

void InputService::AddScroll(Vector2 notches) {
    if (std::isfinite(notches.x) && std::isfinite(notches.y)) scrollDelta_ += notches;
}

float InputService::GetAxis(std::string_view name) const {
    // A motion of 30 pixels reads as 3.0.
    if (name == "Mouse X") return mouseDelta_.x * kMouseAxisScale;
    if (name == "Mouse Y") return mouseDelta_.y * kMouseAxisScale;
    if (name == "Mouse ScrollWheel") return scrollDelta_.y * kMouseAxisScale;
    Log::Debug("Input: no axis of that name");
    return 0.0f;
}

void InputService::ReleaseAll() {
    // Goes through the ordinary release calls so that heldKeys_ falls along with the flags, and
    // keys not held are left untouched.
    for (int i = 1; i < kKeyCodeCount; ++i) SetKey(static_cast<KeyCode>(i), false);
    for (int b = 0; b < kMouseButtonCount; ++b) SetMouseButton(b, false);
    for (int i = 0; i < touchCount_; ++i) {
        const Touch& t = slots_[static_cast<size_t>(i)].touch;
        // Cancelling only marks the slot and never removes it, so touchCount_ and the indexes stay
        // put during this loop.
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) TouchCancel(t.fingerId);
    }
}

// ---------------------------------------------------------------------------- touches

int InputService::FindSlot(int fingerId) const {
    for (int i = 0; i < touchCount_; ++i)
        if (slots_[static_cast<size_t>(i)].touch.fingerId == fingerId) return i;
    return -1;
}

const Touch& InputService::GetTouch(int index) const {
    if (index < 0 || index >= touchCount_) {
        Log::Debug("Input: GetTouch index out of range");
        return kNoTouch;
    }
    return slots_[static_cast<size_t>(index)].touch;
}

const Touch* InputService::FindTouch(int fingerId) const {
    const int i = FindSlot(fingerId);
    return i >= 0 ? &slots_[static_cast<size_t>(i)].touch : nullptr;
}

bool InputService::IsTouchOverUI(int fingerId) const {
    // Until a hook is set, no touch counts as being over the UI.
    if (!touchOverUI_) return false;
    const Touch* touch = FindTouch(fingerId);
    return touch && touchOverUI_(*touch);
}

static bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

void InputService::TouchDown(int fingerId, Vector2 position) {
    if (fingerId < 0 || !Finite(position)) return;
    const int existing = FindSlot(fingerId);
    if (existing >= 0) {
        // A finger that is still down coming down again means its lift was lost: take it as
        // a move. One that is already on its way out keeps its id until it has gone.
        const Slot& slot = slots_[static_cast<size_t>(existing)];
        const TouchPhase phase = slot.touch.phase;
        if (phase != TouchPhase::Ended && phase != TouchPhase::Canceled && !slot.endPending &&
            !slot.cancelPending)
            TouchMove(fingerId, position);
        else
            Log::Debug("Input: a finger came down again before its last touch had gone");
        return;
    }
    // Touches that ended this frame still occupy their slots, so they count towards the limit
    // until the next BeginFrame.
    if (touchCount_ >= kMaxTouches) {
        Log::Debug("Input: too many fingers, touch ignored");
        return;
    }
    Slot& slot = slots_[static_cast<size_t>(touchCount_++)];
    // The slot may still hold an earlier touch's data, including its pending flags, so it is reset
    // before use.
    slot = Slot{};
    slot.touch.fingerId = fingerId;
    slot.touch.phase = TouchPhase::Began;
    slot.touch.position = position;
    slot.touch.startPosition = position;
}

void InputService::TouchMove(int fingerId, Vector2 position) {
    if (!Finite(position)) return;
    const int i = FindSlot(fingerId);
    if (i < 0) return;
    Slot& slot = slots_[static_cast<size_t>(i)];
    Touch& t = slot.touch;
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled || slot.endPending ||
        slot.cancelPending)
        return;
    const Vector2 delta = position - t.position;
    if (delta.x == 0.0f && delta.y == 0.0f) return;
    // Stored even for a touch in its Began frame, whose phase and zero delta stay as they are;
    // startPosition never moves.
    t.position = position;
    // A finger that came down this frame reports Began whatever it did after.
    if (t.phase == TouchPhase::Began) return;
    // Sums the moves within a frame: x going 10, 14, 11 leaves a delta of 1.
    t.deltaPosition += delta;
    t.phase = TouchPhase::Moved;
}

void InputService::TouchUp(int fingerId, Vector2 position) { EndTouch(fingerId, position, false, true); }

// The zero position is a filler that EndTouch ignores, so a cancelled touch stays where it last
// was.
void InputService::TouchCancel(int fingerId) { EndTouch(fingerId, Vector2::zero(), true, false); }

void InputService::EndTouch(int fingerId, Vector2 position, bool canceled, bool usePosition) {
    const int i = FindSlot(fingerId);
    if (i < 0) return;
    Slot& slot = slots_[static_cast<size_t>(i)];
    Touch& t = slot.touch;
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled || slot.endPending ||
        slot.cancelPending)
        return;
    // The last stretch of movement has to be applied before the phase changes, because TouchMove
    // ignores a touch that has ended or is about to.
    if (usePosition && Finite(position)) TouchMove(fingerId, position);
    // Began must stay visible for this frame, so the end is only noted here and BeginFrame turns
    // it into Ended or Canceled next frame.
    if (t.phase == TouchPhase::Began) {
        if (canceled)
            slot.cancelPending = true;
        else
            slot.endPending = true;
        return;
    }
    t.phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
}

}  // namespace platform
