#include <gtest/gtest.h>

#include <string>

#include "DoorRig.h"
#include "interaction/HandleInteraction.h"
#include "interaction/Interactable.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

using namespace door_test;

// An interactable that counts what reaches it.
class Probe final : public Interactable {
public:
    int presses = 0;
    int holds = 0;

protected:
    void Interact() override { ++presses; }
    void HoldInteract() override { ++holds; }
};

constexpr int kInteractableLayer = 12;

struct HandlerRig {
    DoorRig d;  // the player rig with its camera; the door stands aside
    HandleInteraction* handler = nullptr;
    GameObject* panel = nullptr;
    Text* text = nullptr;
    Image* indicator = nullptr;

    HandlerRig() : d({10.0f, 0.0f, 10.0f}) {
        ActivationBatch batch(d.rig.engine);
        handler = d.rig.player->handleInteraction.get();
        handler->interactionDistance = 3.0f;
        handler->mask = 1u << kInteractableLayer;
        panel = GameObject::Create("prompt");
        text = player_test::Child("text", panel->transform())->AddComponent<Text>();
        indicator = player_test::Child("indicator", panel->transform())->AddComponent<Image>();
        panel->SetActive(false);
        handler->interactionText = panel;
        handler->text = text;
        handler->indicator = indicator;
    }

    // A trigger box ahead of the eye at a distance, on the interactable layer.
    Probe* Add(const std::string& message, InteractionType type, float time, float distance = 1.5f) {
        ActivationBatch batch(d.rig.engine);
        const Vector3 eye = d.rig.player->worldCamera->position();
        GameObject* o = player_test::Box(message, eye + Vector3(0, 0, distance), {0.5f, 0.5f, 0.2f}, kInteractableLayer);
        o->GetComponent<BoxCollider>()->isTrigger = true;
        Probe* p = o->AddComponent<Probe>();
        p->interactionMessage = message;
        p->interactionType = type;
        p->interactionTime = time;
        p->player = d.rig.player;
        return p;
    }
    void Step(int frames = 1) { d.Step(frames); }
    // Frames until the probe's hold fires (at most a limit).
    int FramesToHold(Probe& p, int limit = 1000) {
        const int before = p.holds;
        int n = 0;
        while (p.holds == before && n < limit) {
            Step();
            ++n;
        }
        return n;
    }
};

TEST(HandleInteraction, ThePromptShowsWhatIsUnderTheCrosshairAndHidesOnAMiss) {
    HandlerRig h;
    h.Step();
    EXPECT_FALSE(h.panel->activeSelf());
    Probe* p = h.Add("Open", InteractionType::Normal, 0.0f);
    h.indicator->SetFillAmount(0.5f);
    h.Step();
    EXPECT_TRUE(h.panel->activeSelf());
    EXPECT_EQ(h.text->text, "Open");
    EXPECT_FLOAT_EQ(h.indicator->fillAmount(), 0.5f);  // an offered object keeps the fill
    p->interactionMessage = "Close";
    h.Step();
    EXPECT_EQ(h.text->text, "Close");
    p->canInteract = false;
    h.Step();
    EXPECT_FALSE(h.panel->activeSelf());
    EXPECT_FLOAT_EQ(h.indicator->fillAmount(), 0.0f);
    EXPECT_EQ(h.handler->interactable1.get(), p);
    p->canInteract = true;
    h.handler->interactionDistance = 1.0f;  // out of reach
    h.Step();
    EXPECT_FALSE(h.panel->activeSelf());
    EXPECT_EQ(h.handler->interactable1.get(), nullptr);
}

TEST(HandleInteraction, APressActsOnANormalObjectShoutsAtNothingAndIgnoresAnUnavailableOne) {
    HandlerRig h;
    h.Step();
    h.handler->WarnMobile();  // nothing under the crosshair
    EXPECT_TRUE(h.d.rig.player->warning);
    h.Step(200);  // the shout ends
    Probe* p = h.Add("Open", InteractionType::Normal, 0.0f);
    h.Step();
    h.handler->WarnMobile();
    EXPECT_EQ(p->presses, 1);
    EXPECT_FALSE(h.handler->holdInteraction);
    p->canInteract = false;
    h.Step();
    h.handler->WarnMobile();
    EXPECT_EQ(p->presses, 1);
    EXPECT_FALSE(h.d.rig.player->warning);
    // The type alone decides: a Hold object is held, never pressed.
    p->interactionType = InteractionType::Hold;
    p->interactionTime = 0.25f;
    p->canInteract = true;
    h.Step();
    h.handler->WarnMobile();
    EXPECT_TRUE(h.handler->holdInteraction);
    h.Step(40);
    EXPECT_EQ(p->presses, 1);
    EXPECT_EQ(p->holds, 1);
}

// A two-second hold: fires once after 2 s however long the button stays down; the fill is
// 1 - progress and empties after the first second.
TEST(HandleInteraction, AHoldFiresOnceAtItsTimeAndTheFillEmptiesInOneSecond) {
    HandlerRig h;
    Probe* p = h.Add("Look under", InteractionType::Hold, 2.0f);
    h.Step();
    h.handler->WarnMobile();
    h.Step(32);
    EXPECT_FLOAT_EQ(h.indicator->fillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(h.handler->interactionProgress, 0.5f);
    h.Step(32);
    EXPECT_FLOAT_EQ(h.indicator->fillAmount(), 0.0f);
    h.Step(63);
    EXPECT_EQ(p->holds, 0);
    h.Step();  // 128 frames: exactly 2 s
    EXPECT_EQ(p->holds, 1);
    EXPECT_TRUE(h.handler->interactionComplete);
    EXPECT_FLOAT_EQ(h.handler->interactionProgress, 0.0f);
    h.Step();
    EXPECT_FALSE(h.handler->holdInteraction);
    EXPECT_FALSE(h.handler->interactionComplete);
    h.Step(300);
    EXPECT_EQ(p->holds, 1);
}

// Release resets the count, not the fill; the count pauses off any interactable, carries over
// to another one, and ends when the object stops offering its action.
TEST(HandleInteraction, TheCountResetsOnReleasePausesCarriesOverAndEndsWithCanInteract) {
    {
        HandlerRig h;
        Probe* p = h.Add("Hold", InteractionType::Hold, 1.0f);
        h.Step();
        h.handler->WarnMobile();
        h.Step(32);
        h.handler->HoldInteractionFalse();
        EXPECT_FLOAT_EQ(h.handler->interactionProgress, 0.0f);
        h.Step();
        EXPECT_FLOAT_EQ(h.indicator->fillAmount(), 0.5f);
        h.handler->WarnMobile();
        EXPECT_EQ(h.FramesToHold(*p), 64) << "from 0 again";
    }
    {
        HandlerRig h;
        Probe* p = h.Add("Hold", InteractionType::Hold, 1.0f);
        h.Step();
        h.handler->WarnMobile();
        h.Step(16);
        p->gameObject().SetActive(false);  // the crosshair rests on nothing
        h.Step(100);
        EXPECT_TRUE(h.handler->holdInteraction);
        EXPECT_FLOAT_EQ(h.handler->interactionProgress, 0.25f);
        p->gameObject().SetActive(true);
        EXPECT_EQ(h.FramesToHold(*p), 48);
    }
    {
        HandlerRig h;
        Probe* a = h.Add("A", InteractionType::Hold, 2.0f);
        h.Step();
        h.handler->WarnMobile();
        h.Step(32);
        a->gameObject().SetActive(false);
        Probe* b = h.Add("B", InteractionType::Hold, 1.0f);
        EXPECT_EQ(h.FramesToHold(*b), 32) << "half a second already counted";
        EXPECT_EQ(a->holds, 0);
    }
    {
        HandlerRig h;
        Probe* p = h.Add("Hold", InteractionType::Hold, 1.0f);
        h.Step();
        h.handler->WarnMobile();
        h.Step(16);
        p->canInteract = false;
        h.Step();
        EXPECT_FALSE(h.handler->holdInteraction);
        EXPECT_FLOAT_EQ(h.handler->interactionProgress, 0.0f);
        EXPECT_FLOAT_EQ(h.indicator->fillAmount(), 0.0f);
        p->canInteract = true;
        h.Step(100);
        EXPECT_EQ(p->holds, 0);
    }
}

// While the under-door view is on the prompt is hidden and the handler keeps its object, so a
// completed hold acts on it wherever the player looks.
TEST(HandleInteraction, TheUnderDoorViewKeepsTheObjectAndHidesThePrompt) {
    HandlerRig h;
    Probe* p = h.Add("Camera", InteractionType::Hold, 0.5f);
    h.Step();
    EXPECT_TRUE(h.panel->activeSelf());
    h.d.rig.player->usingUDC = true;
    p->gameObject().SetActive(false);
    h.Step();
    EXPECT_FALSE(h.panel->activeSelf());
    EXPECT_EQ(h.handler->interactable1.get(), p);
    p->gameObject().SetActive(true);
    h.handler->WarnMobile();
    EXPECT_EQ(h.FramesToHold(*p), 32);
}

// The desktop action presses and releases like the button.
TEST(HandleInteraction, TheDesktopActionPressesAndReleases) {
    HandlerRig h;
    h.d.rig.input.SetControlScheme(ControlScheme::Desktop);
    Probe* p = h.Add("Hold", InteractionType::Hold, 0.5f);
    h.Step();
    h.d.rig.input.SetKey(KeyCode::F, true);
    h.Step(16);
    EXPECT_TRUE(h.handler->holdInteraction);
    h.d.rig.input.SetKey(KeyCode::F, false);
    h.Step();
    EXPECT_FALSE(h.handler->holdInteraction);
    h.d.rig.input.SetKey(KeyCode::F, true);
    EXPECT_EQ(h.FramesToHold(*p), 32) << "the press's own frame counts";
}

// Once the player is dead the prompt goes, the indicator empties, a hold ends and presses are
// ignored.
TEST(HandleInteraction, ADeadPlayerCanNoLongerAct) {
    HandlerRig h;
    Probe* p = h.Add("Hold", InteractionType::Hold, 1.0f);
    Probe* q = h.Add("Open", InteractionType::Normal, 0.0f, 2.5f);  // behind p
    h.Step();
    h.handler->WarnMobile();
    h.Step(16);
    h.d.rig.player->isAlive = false;
    h.Step();
    EXPECT_FALSE(h.panel->activeSelf());
    EXPECT_FLOAT_EQ(h.indicator->fillAmount(), 0.0f);
    EXPECT_FALSE(h.handler->holdInteraction);
    h.handler->WarnMobile();
    p->gameObject().SetActive(false);
    h.Step();
    h.handler->WarnMobile();
    h.Step(100);
    EXPECT_EQ(p->holds, 0);
    EXPECT_EQ(q->presses, 0);
    EXPECT_FALSE(h.d.rig.player->warning);
}

}  // namespace
