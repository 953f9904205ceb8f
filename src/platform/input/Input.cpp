/*
 * Answers the game's input questions by forwarding them to the current InputService. Most calls go
 * through Game(), which yields null when there is no service or the game's input is held, and each
 * then returns a neutral value. The control scheme bypasses that gate, so it can be read and
 * changed during a hold.
 */
#include "platform/input/Input.h"

#include "platform/core/Engine.h"
#include "platform/input/InputService.h"

namespace platform {

namespace {
// Has static lifetime, so GetTouch can return a reference to it when there is no service to ask.
const Touch kNoTouch{};

// The service game code may read this frame: none while the game's input is held.
const InputService* Game() {
    // Checked on each call, so a hold takes effect at once, even in the middle of a frame.
    const InputService* s = InputService::Current();
    return s && !s->gameInputHeld() ? s : nullptr;
}
}

bool Input::GetKey(KeyCode key) {
    const InputService* s = Game();
    return s && s->GetKey(key);
}

bool Input::GetKeyDown(KeyCode key) {
    const InputService* s = Game();
    return s && s->GetKeyDown(key);
}

// A release that falls in a held frame reads false here, so state kept from GetKeyDown should not
// rely on this alone to end.
bool Input::GetKeyUp(KeyCode key) {
    const InputService* s = Game();
    return s && s->GetKeyUp(key);
}

bool Input::anyKey() {
    const InputService* s = Game();
    return s && s->anyKey();
}

bool Input::anyKeyDown() {
    const InputService* s = Game();
    return s && s->anyKeyDown();
}

bool Input::GetMouseButton(int button) {
    const InputService* s = Game();
    return s && s->GetMouseButton(button);
}

bool Input::GetMouseButtonDown(int button) {
    const InputService* s = Game();
    return s && s->GetMouseButtonDown(button);
}

bool Input::GetMouseButtonUp(int button) {
    const InputService* s = Game();
    return s && s->GetMouseButtonUp(button);
}

bool Input::GetAction(int action) {
    const InputService* s = Game();
    return s && s->GetAction(action);
}

bool Input::GetActionDown(int action) {
    const InputService* s = Game();
    return s && s->GetActionDown(action);
}

bool Input::GetActionUp(int action) {
    const InputService* s = Game();
    return s && s->GetActionUp(action);
}

float Input::GetAxis(std::string_view name) {
    const InputService* s = Game();
    return s ? s->GetAxis(name) : 0.0f;
}

// Zero is also a real position, the bottom-left corner, so it does not tell that input is held.
Vector2 Input::mousePosition() {
    const InputService* s = Game();
    return s ? s->mousePosition() : Vector2::zero();
}

Vector2 Input::mouseScrollDelta() {
    const InputService* s = Game();
    return s ? s->mouseScrollDelta() : Vector2::zero();
}

int Input::touchCount() {
    const InputService* s = Game();
    return s ? s->touchCount() : 0;
}

// While input is held the index is ignored; touchCount is 0 then, so a loop over the touches does
// not get here.
const Touch& Input::GetTouch(int index) {
    const InputService* s = Game();
    return s ? s->GetTouch(index) : kNoTouch;
}

bool Input::IsTouchOverUI(int fingerId) {
    const InputService* s = Game();
    return s && s->IsTouchOverUI(fingerId);
}

ControlScheme Input::controlScheme() {
    const InputService* s = InputService::Current();
    return s ? s->controlScheme() : ControlScheme::Desktop;
}

void Input::SetControlScheme(ControlScheme scheme) {
    // Without an engine the request is dropped and not remembered.
    if (Engine* engine = Engine::Current()) InputService::Of(*engine).SetControlScheme(scheme);
}

}  // namespace platform
