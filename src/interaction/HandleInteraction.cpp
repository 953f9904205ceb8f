/*
 * Links the crosshair, the prompt and the interaction button. Each frame reads the desktop button,
 * then casts the look ray to refresh interactable1 and the prompt, then advances a hold against
 * that object. Presses and releases only set or clear the hold state; the counting and the
 * completed action happen in HoldStep. Normal objects act on the press itself.
 */
#include "interaction/HandleInteraction.h"

#include "foundation/GameAction.h"
#include "interaction/Interactable.h"
#include "platform/assets/FieldTable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/math/Vector2.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/Player.h"

const platform::MessageTable& HandleInteraction::Messages() {
    static const platform::MessageTable table = platform::MessageTable()
                                                    .Add("WarnMobile", &HandleInteraction::WarnMobile)
                                                    .Add("HoldInteractionFalse", &HandleInteraction::HoldInteractionFalse);
    return table;
}

const platform::FieldTable& HandleInteraction::Fields() {
    static const platform::FieldTable table = platform::FieldTable::Of<HandleInteraction>("HandleInteraction")
        .Float("interactionDistance", &HandleInteraction::interactionDistance, {.min = 0.0, .max = 100.0, .unit = "m"})
        .LayerMask("mask", &HandleInteraction::mask);
    return table;
}

void HandleInteraction::Awake() { player = GetComponent<Player>(); }

void HandleInteraction::Update() {
    if (player && !player->isAlive) {
        HidePrompt();
        SetFill(0.0f);
        EndHold();
        return;
    }
    // Read before the look test, so a desktop press acts on the object the previous frame found.
    ReadDesktopAction();

    if (player && player->usingUDC) {
        // The look test waits: the handler keeps the under-door camera, so the next completed
        // hold ends the view wherever the player looks.
        HidePrompt();
    } else {
        GeneralInteraction();
    }
    // Without an object the step is skipped but the hold is kept, so the count resumes when the
    // crosshair finds one.
    if (holdInteraction && interactable1) HoldStep();
}

void HandleInteraction::ReadDesktopAction() {
    if (platform::Input::controlScheme() != platform::ControlScheme::Desktop) return;
    // Press before release: if both fall in one frame, the hold begins and is cancelled at once
    // instead of staying on.
    if (platform::Input::GetActionDown(GameAction::Interact)) WarnMobile();
    if (platform::Input::GetActionUp(GameAction::Interact)) HoldInteractionFalse();
}

void HandleInteraction::HoldStep() {
    Interactable& target = *interactable1;
    // The frame after a completed hold ends here, so keeping the button down does not repeat the
    // action; a new press is needed.
    if (!target.canInteract || interactionComplete) {
        EndHold();
        SetFill(0.0f);
        return;
    }
    interactionProgress += platform::Time::deltaTime();
    // The fill empties in one second whatever the object's time, and stays empty after.
    SetFill(platform::Mathf::Max(0.0f, 1.0f - interactionProgress));
    // With an interactionTime of 2.5 the fill is empty after 1 s, yet the action runs only once
    // 2.5 s are counted.
    if (interactionProgress >= target.interactionTime) {
        interactionComplete = true;
        target.BaseHoldInteract();
        interactionProgress = 0.0f;
        SetFill(0.0f);
    }
}

void HandleInteraction::GeneralInteraction() {
    const platform::Camera* camera = platform::Camera::main();
    platform::RaycastHit hit;
    // The ray leaves through the centre of the view; having no main camera counts as finding
    // nothing.
    const bool found = camera && platform::Physics::Raycast(camera->ViewportPointToRay(platform::Vector2(0.5f, 0.5f)),
                                                            hit, interactionDistance, mask);
    if (!found) {
        interactable1 = nullptr;
        HidePrompt();
        SetFill(0.0f);
        return;
    }
    // The collider's own object, not the body it may belong to.
    Interactable* target = hit.collider->gameObject().GetComponent<Interactable>();
    // A hit object without an Interactable stores null here, so the button then warns just as it
    // does over empty space.
    if (interactable1.get() != target) interactable1 = target;
    if (target && target->canInteract) {
        ShowPrompt(*target);
    } else {
        HidePrompt();
        SetFill(0.0f);
    }
}

void HandleInteraction::WarnMobile() {
    if (player && !player->isAlive) return;
    Interactable* target = interactable1.get();
    if (!target) {
        if (player) player->Warn();
        return;
    }
    // An object that is not offering its action swallows the press: no action and no warning.
    if (!target->canInteract) return;
    if (target->interactionType == InteractionType::Normal)
        target->BaseInteract();
    else
        holdInteraction = true;
}

// Dropping the progress on release means a hold must be completed in one go; the next press counts
// from zero.
void HandleInteraction::HoldInteractionFalse() {
    holdInteraction = false;
    interactionComplete = false;
    interactionProgress = 0.0f;
}

void HandleInteraction::ShowPrompt(const Interactable& target) {
    if (interactionText && !interactionText->activeSelf()) interactionText->SetActive(true);
    // Compared first, so an unchanged message does not rewrite the label every frame.
    if (text && text->text != target.interactionMessage) text->text.assign(target.interactionMessage);
}

void HandleInteraction::HidePrompt() {
    if (interactionText && interactionText->activeSelf()) interactionText->SetActive(false);
}

void HandleInteraction::SetFill(float amount) {
    if (indicator) indicator->SetFillAmount(amount);
}

void HandleInteraction::EndHold() {
    interactionComplete = false;
    interactionProgress = 0.0f;
    holdInteraction = false;
}
