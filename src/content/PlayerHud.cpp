/*
 * Reads the player's HUD layout from an asset and builds it as a canvas of UI objects. Read turns
 * the asset into plain values and checks each button's operations against the message table of its
 * target, with no player needed. Build then creates the objects and writes their pointers into the
 * Player and its interaction handler, which is how those reach the HUD later. Creation order under
 * the root is drawing order, so the fade comes near the end and the subtitles after it. Bars,
 * labels, the dot and the fade give up raycasts, since a touch on UI never reaches the joystick.
 */
#include "content/PlayerHud.h"

#include <string>

#include <algorithm>
#include <limits>
#include <utility>

#include "content/ActionTable.h"
#include "content/LayerNames.h"
#include "interaction/HandleInteraction.h"
#include "lobby/PrefKeys.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/packages/FloatingJoystick.h"
#include "platform/packages/TouchControlsToggle.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SubtitleView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRenderer.h"
#include "player/InventoryButtons.h"
#include "player/Player.h"

namespace content {

namespace {

using platform::AssetReader;

// Anchor and size have no default and must be in the asset. Only colour and font size come from
// the fallback when absent; a missing position is zero, whatever the fallback holds.
PlayerHud::Element ReadElement(const AssetReader& e, const PlayerHud::Element& fallback) {
    PlayerHud::Element element = fallback;
    element.anchor = e.Vector2("anchor", {.min = 0.0, .max = 1.0});
    element.size = e.Vector2("size", {.min = 0.0, .max = 10000.0});
    element.position = e.Vector2Or("position", {}, {.min = -10000.0, .max = 10000.0});
    element.color = e.ColorOr("color", fallback.color);
    element.fontSize = e.IntOr("fontSize", fallback.fontSize, {.min = 1.0, .max = 200.0});
    return element;
}

// Common start of nearly all HUD objects. The parent is set before Place, and without keeping the
// world position, so the rect is laid out purely from the layout's numbers inside that parent.
platform::GameObject* UiObject(const std::string& name, platform::Transform& parent,
                               const PlayerHud::Element& layout) {
    platform::GameObject* object = platform::GameObject::Create(name);
    object->layer = LayerNames::Require("UI");
    object->transform().SetParent(&parent, false);
    object->AddComponent<platform::RectTransform>()->Place(layout.anchor, layout.size, layout.position);
    return object;
}

// Makes a background frame with a fill stretched over it and returns the fill, since that is the
// part whose amount changes. The layout's colour goes to the fill; the frame has its own.
platform::Image* Bar(const std::string& name, platform::Transform& parent, const PlayerHud::Element& layout,
                     platform::Color background) {
    platform::GameObject* frame = UiObject(name, parent, layout);
    platform::Image* back = frame->AddComponent<platform::Image>();
    back->color = background;
    back->raycastTarget = false;
    platform::GameObject* fillObject = platform::GameObject::Create(name + "Fill");
    fillObject->layer = frame->layer;
    fillObject->transform().SetParent(&frame->transform(), false);
    fillObject->AddComponent<platform::RectTransform>()->Stretch();
    platform::Image* fill = fillObject->AddComponent<platform::Image>();
    fill->color = layout.color;
    fill->type = platform::Image::Type::Filled;
    fill->fillMethod = platform::Image::FillMethod::Horizontal;
    fill->fillOrigin = 0;
    fill->raycastTarget = false;
    // Starts full, matching the \"100\" that Build puts in the health and stamina labels.
    fill->SetFillAmount(1.0f);
    return fill;
}

// The text is left-aligned by default and callers change that on the returned label. It takes no
// raycasts, so a caption lying over a button does not catch the touch meant for the button.
platform::Text* Label(const std::string& name, platform::Transform& parent, const PlayerHud::Element& layout,
                      const std::string& text) {
    platform::GameObject* object = UiObject(name, parent, layout);
    platform::Text* label = object->AddComponent<platform::Text>();
    label->text = text;
    label->color = layout.color;
    label->fontSize = layout.fontSize;
    label->alignment = platform::Text::Alignment::MiddleLeft;
    label->raycastTarget = false;
    return label;
}

// The operations a button may name for this target, or null for an unknown target. Works from
// static tables, so Read can reject a misspelt name while loading instead of leaving a dead
// button. A new target needs an entry here and in TargetOf.
const platform::MessageTable* TargetOperations(const std::string& target) {
    if (target == "Player") return &Player::Messages();
    if (target == "HandleInteraction") return &HandleInteraction::Messages();
    return nullptr;
}

// The live counterpart of TargetOperations. Null when the player has no interaction handler; names
// other than that one give the player itself, which relies on Read having refused unknown targets.
platform::Component* TargetOf(Player& player, const std::string& target) {
    if (target == "HandleInteraction") return player.handleInteraction.get();
    return &player;
}

// The interaction handler's prompt: a panel that shows while something actionable is under the
// crosshair, its text, and the hold's indicator filling along its bottom edge.
void BuildPrompt(const PlayerHud& hud, platform::Transform& top, HandleInteraction& handler) {
    platform::GameObject* panel = UiObject("InteractionText", top, hud.prompt);
    platform::Image* back = panel->AddComponent<platform::Image>();
    back->color = hud.prompt.color;
    back->raycastTarget = false;
    platform::Text* text = Label("Text", panel->transform(), hud.promptText, "");
    text->alignment = platform::Text::Alignment::MiddleCenter;
    text->text.reserve(64);  // prompts are re-set every frame: no reallocation once running
    platform::GameObject* fillObject = UiObject("Indicator", panel->transform(), hud.indicator);
    platform::Image* fill = fillObject->AddComponent<platform::Image>();
    fill->color = hud.indicator.color;
    fill->type = platform::Image::Type::Filled;
    fill->fillMethod = platform::Image::FillMethod::Horizontal;
    fill->fillOrigin = 0;
    fill->raycastTarget = false;
    // Empty at first, unlike the health bars: the fill stands for the progress of a hold that has
    // not begun.
    fill->SetFillAmount(0.0f);
    panel->SetActive(false);
    handler.interactionText = panel;
    handler.text = text;
    handler.indicator = fill;
}

// Where the controls help opens: left-aligned with the vitals and below the lowest of those
// hung from the top of the screen, in canvas units from its top-left.
platform::Vector2 BelowTheVitals(const PlayerHud& hud) {
    constexpr float kGap = 16.0f;
    // The largest float marks that no left-hung element has been seen yet.
    float left = std::numeric_limits<float>::max();
    float bottom = 0.0f;
    for (const PlayerHud::Element* e : {&hud.healthBar, &hud.staminaBar, &hud.healthText, &hud.staminaText}) {
        if (e->anchor.y < 1.0f) continue;   // only the elements hung from the top edge
        // The anchor is the pivot: the rect hangs its full height below its position.
        bottom = std::max(bottom, -e->position.y + e->size.y);
        // Only elements anchored to the left edge have an x that is a distance from that edge. For
        // a bar at x 20, y -20 and 24 high, left becomes 20 and bottom 20 + 24 = 44, so the help
        // opens at 20, 60.
        if (e->anchor.x <= 0.0f) left = std::min(left, e->position.x);
    }
    // With nothing hung from the left edge, the help keeps the gap as its margin.
    if (left == std::numeric_limits<float>::max()) left = kGap;
    return {std::max(0.0f, left), bottom + kGap};
}

}  // namespace

// Reading does not stop at a wrong value: failures are recorded on the reader and a layout is
// returned all the same, so the caller must check the reader before building from it. Optional
// members fall back to the value the new PlayerHud already holds.
PlayerHud PlayerHud::Read(const AssetReader& hud) {
    PlayerHud h;
    h.referenceResolution = hud.Vector2Or("referenceResolution", h.referenceResolution, {.min = 1.0, .max = 10000.0});
    h.matchWidthOrHeight = hud.FloatOr("matchWidthOrHeight", h.matchWidthOrHeight, {.min = 0.0, .max = 1.0});
    // The colour given here is this element's default, used when the asset names none.
    h.healthBar = ReadElement(hud.Object("healthBar"), {.color = {0.8f, 0.1f, 0.1f, 1.0f}});
    h.staminaBar = ReadElement(hud.Object("staminaBar"), {.color = {0.9f, 0.75f, 0.2f, 1.0f}});
    h.barBackground = hud.ColorOr("barBackground", h.barBackground);
    h.healthText = ReadElement(hud.Object("healthText"), {});
    h.staminaText = ReadElement(hud.Object("staminaText"), {});
    h.fadeColor = hud.ColorOr("fadeColor", h.fadeColor);
    const AssetReader joystick = hud.Object("joystick");
    h.joystickRadius = joystick.FloatOr("radius", h.joystickRadius, {.min = 1.0, .max = 2000.0});
    h.joystickDeadZone = joystick.FloatOr("deadZone", h.joystickDeadZone, {.min = 0.0, .max = 0.9});

    h.prompt = ReadElement(hud.Object("prompt"), {.color = {0.0f, 0.0f, 0.0f, 0.55f}});
    h.promptText = ReadElement(hud.Object("promptText"), {.fontSize = 20});
    h.indicator = ReadElement(hud.Object("indicator"), {.color = {0.95f, 0.85f, 0.3f, 1.0f}});
    h.dot = ReadElement(hud.Object("dot"), {.color = {1.0f, 1.0f, 1.0f, 0.8f}});
    const AssetReader list = hud.Array("buttons");
    for (int i = 0; i < list.size(); ++i) {
        const AssetReader b = list.At(i).AsObject();
        ButtonLayout button;
        button.name = b.String("name");
        button.target = b.StringOr("target", button.target);
        const platform::MessageTable* operations = TargetOperations(button.target);
        // Asked only while the entry has no failure, so an earlier error is not followed by one
        // that it caused.
        if (b.ok() && !operations) b.Fail("target", "the player has no component \"" + button.target + "\"");
        // A button with a press or release operation may go without a click operation, for example
        // one that acts only while held. A button with neither must name a call, or it would do
        // nothing.
        const bool held = b.OptionalMember("press").present() || b.OptionalMember("release").present();
        button.call = held ? b.StringOr("call", "") : b.String("call");
        button.press = b.StringOr("press", "");
        button.release = b.StringOr("release", "");
        // A button bound to an operation its target does not have would do nothing when pressed.
        for (const auto& [key, name] : {std::pair{"call", &button.call}, std::pair{"press", &button.press},
                                        std::pair{"release", &button.release}})
            if (b.ok() && operations && !name->empty() && !operations->Find(*name))
                b.Fail(key, "the " + std::string(button.target == "Player" ? "player" : button.target) +
                                " has no operation \"" + *name + "\"");
        button.label = b.StringOr("label", button.name);
        // Remembered apart from the value, because an argument of 0 is not the same as none:
        // \"int\": 0 sends the integer 0, while leaving it out sends no argument.
        button.hasArgument = b.Has("int");
        button.argument = b.IntOr("int", 0, {.min = -1000.0, .max = 1000.0});
        button.alwaysShown = b.BoolOr("alwaysShown", false);
        // Read from the button entry itself, so anchor, size and colour stand beside its name and
        // call rather than in a nested object.
        button.rect = ReadElement(b, {.color = {1.0f, 1.0f, 1.0f, 0.35f}});
        h.buttons.push_back(std::move(button));
    }

    const AssetReader ammo = hud.Object("ammo");
    h.magazineSlots = ammo.IntOr("slots", h.magazineSlots, {.min = 1.0, .max = 64.0});
    h.magazineSlot = ReadElement(ammo.Object("slot"), {.color = {0.95f, 0.85f, 0.3f, 1.0f}});
    h.magazineStep = ammo.Vector2Or("step", h.magazineStep, {.min = -2000.0, .max = 2000.0});
    h.magazineBackground = ammo.ColorOr("background", h.magazineBackground);
    h.ammoText1 = ReadElement(ammo.Object("ammoText1"), {.fontSize = 24});
    h.slash = ReadElement(ammo.Object("slash"), {.fontSize = 24});
    h.ammoText2 = ReadElement(ammo.Object("ammoText2"), {.fontSize = 24});
    const AssetReader inventory = hud.Object("inventory");
    h.inventoryPanel = ReadElement(inventory.Object("panel"), {.color = {0.0f, 0.0f, 0.0f, 0.6f}});
    h.inventorySlot = ReadElement(inventory.Object("slot"), {.color = {1.0f, 1.0f, 1.0f, 0.35f}});
    h.inventoryStep = inventory.Vector2Or("step", h.inventoryStep, {.min = -2000.0, .max = 2000.0});
    h.inventorySlots = inventory.IntOr("slots", h.inventorySlots, {.min = 1.0, .max = 16.0});
    return h;
}

namespace {

// Places the i-th of a row of equal elements, counting from 0. From position -20, 40 with a step
// of 14, 0, element 3 lands at -20 + 42 = 22, 40.
PlayerHud::Element Stepped(PlayerHud::Element first, platform::Vector2 step, int i) {
    first.position = first.position + step * static_cast<float>(i);
    return first;
}

// One bar per magazine slot over its background, all hidden: the player shows the ones the
// item in hand carries.
void BuildAmmoDisplay(const PlayerHud& hud, platform::Transform& top, Player& player) {
    for (int i = 0; i < hud.magazineSlots; ++i) {
        const std::string n = std::to_string(i);
        // Created before its bar at the same place, so the bar draws on top of it. They are
        // siblings, not parent and child, so each can be shown or hidden without the other.
        platform::GameObject* back = UiObject("MagBackground" + n, top, Stepped(hud.magazineSlot, hud.magazineStep, i));
        platform::Image* backImage = back->AddComponent<platform::Image>();
        backImage->color = hud.magazineBackground;
        backImage->raycastTarget = false;
        back->SetActive(false);
        platform::GameObject* bar = UiObject("Mag" + n, top, Stepped(hud.magazineSlot, hud.magazineStep, i));
        platform::Image* fill = bar->AddComponent<platform::Image>();
        fill->color = hud.magazineSlot.color;
        fill->type = platform::Image::Type::Filled;
        fill->fillMethod = platform::Image::FillMethod::Vertical;
        fill->fillOrigin = 0;
        fill->raycastTarget = false;
        bar->SetActive(false);
        // Both lists grow together, so one index means the same slot in each; keep the two calls
        // paired.
        player.magBackgrounds.push_back(back);
        player.mags.push_back(fill);
    }
    player.ammoText1 = Label("AmmoText1", top, hud.ammoText1, "");
    platform::Text* slash = Label("Slash", top, hud.slash, "/");
    player.ammoText2 = Label("AmmoText2", top, hud.ammoText2, "");
    // The count before the slash is aligned right and the one after it stays left-aligned, so both
    // keep close to the slash as their digits change.
    player.ammoText1->alignment = platform::Text::Alignment::MiddleRight;
    slash->alignment = platform::Text::Alignment::MiddleCenter;
    player.slash = &slash->gameObject();
    // Cast to the common base because the list needs a single type. All three start hidden, like
    // the bars.
    for (platform::Component* shown : {static_cast<platform::Component*>(player.ammoText1.get()),
                                       static_cast<platform::Component*>(slash),
                                       static_cast<platform::Component*>(player.ammoText2.get())})
        shown->gameObject().SetActive(false);
}

// The panel of slot buttons, hidden until the inventory toggle shows it. It sits outside the
// touch controls, so the desktop's inventory key opens it too.
void BuildInventoryPanel(const PlayerHud& hud, platform::Transform& top, Player& player) {
    platform::GameObject* panel = UiObject("InventoryHolder", top, hud.inventoryPanel);
    platform::Image* back = panel->AddComponent<platform::Image>();
    // Raycasts are left at the image's default here, while the display-only images switch them
    // off.
    back->color = hud.inventoryPanel.color;
    // Sits on the HUD root and not on the panel, so hiding the panel does not deactivate it.
    InventoryButtons* buttons = top.gameObject().AddComponent<InventoryButtons>();
    buttons->player = &player;
    for (int i = 0; i < hud.inventorySlots; ++i) {
        platform::GameObject* object =
            UiObject("InventorySlot" + std::to_string(i), panel->transform(), Stepped(hud.inventorySlot, hud.inventoryStep, i));
        platform::Image* face = object->AddComponent<platform::Image>();
        face->color = hud.inventorySlot.color;
        platform::Button* button = object->AddComponent<platform::Button>();
        // The slot number sent is counted from 0, while the caption below counts from 1: the
        // button marked 1 calls ChangeWeapon with 0.
        button->onClick.AddCall(&player, "ChangeWeapon", platform::UIEvent::Argument::Int(i));
        // The caption takes the slot's size but is centred in the button. Its colour is replaced
        // because the slot's own colour is meant for the face behind the text.
        PlayerHud::Element caption = hud.inventorySlot;
        caption.anchor = {0.5f, 0.5f};
        caption.position = {};
        caption.color = platform::Color::white();
        platform::Text* label = Label("InventorySlot" + std::to_string(i) + "Label", object->transform(), caption,
                                      std::to_string(i + 1));
        label->alignment = platform::Text::Alignment::MiddleCenter;
        // Button and caption are added in slot order, so index i in both lists is the slot that
        // button i asks for.
        buttons->buttons.push_back(object);
        buttons->labels.push_back(label);
    }
    panel->SetActive(false);
    player.inventoryHolder = panel;
}

}  // namespace

// Creates the whole HUD and returns its root. The player's interaction handler must already be
// set: without it the prompt is not built and the buttons that call it stay unbound. Since the
// player's HUD pointers are overwritten, a second call would leave the player attached to the
// newer HUD only.
platform::GameObject* PlayerHud::Build(Player& player) const {
    platform::GameObject* root = platform::GameObject::Create("HUD");
    root->layer = LayerNames::Require("UI");
    platform::Canvas* canvas = root->AddComponent<platform::Canvas>();
    canvas->scaleMode = platform::Canvas::ScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = referenceResolution;
    canvas->matchWidthOrHeight = matchWidthOrHeight;
    root->AddComponent<platform::RectTransform>()->Stretch();
    platform::Transform& top = root->transform();

    // The joystick owns the left half of the screen. It has no graphic of its own: a graphic
    // there would be UI, and touches on UI never reach the joystick.
    platform::GameObject* stick = UiObject("JoystickArea", top, {.anchor = {0.0f, 0.0f}});
    stick->GetComponent<platform::RectTransform>()->anchorMax = {0.5f, 1.0f};
    // With anchors from 0, 0 to 0.5, 1 and no extra size, the area follows the left half at any
    // resolution.
    stick->GetComponent<platform::RectTransform>()->sizeDelta = {};
    platform::FloatingJoystick* joystick = stick->AddComponent<platform::FloatingJoystick>();
    joystick->radius = joystickRadius;
    joystick->deadZone = joystickDeadZone;
    ActionTable::BindJoystick(*joystick);
    player.joyStick = joystick;

    // The controls help opens below the vitals and grows with them, so it never covers them.
    if (platform::UIRenderer* ui = root->engine().Service<platform::UIRenderer>())
        ui->PlaceHelp(*canvas, BelowTheVitals(*this));

    player.playerImage = Bar("HealthBar", top, healthBar, barBackground);
    player.playerStaminaImage = Bar("StaminaBar", top, staminaBar, barBackground);
    player.healthText = Label("HealthText", top, healthText, "100");
    player.staminaText = Label("StaminaText", top, staminaText, "100");

    // The on-screen buttons belong to the touch scheme; on a desktop the keys and mouse do their work.
    platform::GameObject* touchControls = UiObject("TouchControls", top, {.anchor = {0.0f, 0.0f}});
    touchControls->GetComponent<platform::RectTransform>()->Stretch();
    // Kept on the root, since the object it switches could not be relied on to switch itself back
    // on.
    root->AddComponent<platform::TouchControlsToggle>()->controls = touchControls;
    platform::GameObject* playButtons =
        UiObject("PlayButtons", touchControls->transform(), {.anchor = {0.0f, 0.0f}});
    playButtons->GetComponent<platform::RectTransform>()->Stretch();
    for (const ButtonLayout& layout : buttons) {
        // The play buttons can be hidden as a group through player.playButtons. A button marked
        // alwaysShown hangs one level higher, so it stays visible then and disappears only with
        // the touch controls as a whole.
        platform::Transform& parent = layout.alwaysShown ? touchControls->transform() : playButtons->transform();
        platform::GameObject* object = UiObject(layout.name, parent, layout.rect);
        platform::Image* face = object->AddComponent<platform::Image>();
        face->color = layout.rect.color;
        platform::Button* button = object->AddComponent<platform::Button>();
        // A player built without the named component leaves the button unbound.
        platform::Component* target = TargetOf(player, layout.target);
        const platform::UIEvent::Argument argument =
            layout.hasArgument ? platform::UIEvent::Argument::Int(layout.argument) : platform::UIEvent::Argument::None();
        // Only the click carries the configured argument; press and release are sent without one.
        // The three are independent, so a button may have several of them.
        if (target && !layout.call.empty()) button->onClick.AddCall(target, layout.call, argument);
        if (target && !layout.press.empty()) button->onPointerDown.AddCall(target, layout.press);
        if (target && !layout.release.empty()) button->onPointerUp.AddCall(target, layout.release);
        // The caption lies centred in the button at the button's full size, in white so that it
        // does not take on the face's colour.
        PlayerHud::Element caption = layout.rect;
        caption.anchor = {0.5f, 0.5f};
        caption.position = {};
        caption.color = platform::Color::white();
        Label(layout.name + "Label", object->transform(), caption, layout.label)->alignment =
            platform::Text::Alignment::MiddleCenter;
    }
    // Handed over as one object so the player can hide or show the group in a single step.
    player.playButtons = playButtons;
    BuildAmmoDisplay(*this, top, player);
    BuildInventoryPanel(*this, top, player);

    // The prompt belongs to the handler, which alone receives its panel, text and indicator.
    if (player.handleInteraction) BuildPrompt(*this, top, *player.handleInteraction);
    platform::GameObject* dotObject = UiObject("CentreDot", top, dot);
    platform::Image* dotImage = dotObject->AddComponent<platform::Image>();
    dotImage->color = dot.color;
    // The dot lies in the middle of the screen, where it would otherwise block touches.
    dotImage->raycastTarget = false;

    // Last, so it draws over everything while the mission fades in; it lets every touch through.
    platform::GameObject* fade = UiObject("Fade", top, {.anchor = {0.0f, 0.0f}});
    fade->GetComponent<platform::RectTransform>()->Stretch();
    platform::Image* fadeImage = fade->AddComponent<platform::Image>();
    fadeImage->color = fadeColor;
    fadeImage->raycastTarget = false;
    // The player holds the image so that it can change the fade's colour.
    player.image = fadeImage;

    // The spoken lines' subtitles, over the fade: a line said while the screen is dark still reads.
    platform::GameObject* subtitles = UiObject("Subtitles", top, {.anchor = {0.5f, 0.0f}, .size = {900.0f, 96.0f}, .position = {0.0f, 150.0f}});
    platform::SubtitleView* view = subtitles->AddComponent<platform::SubtitleView>();
    view->BuildRows(900.0f, 32.0f, 20);
    // A preference that was never saved reads as 1, so subtitles are on by default and only a
    // stored 0 turns them off. The choice is applied each time a HUD is built.
    platform::AudioSystem::Of(root->engine()).subtitles().enabled = platform::Prefs::GetInt(PrefKeys::Subtitles, 1) != 0;
    return root;
}

}  // namespace content
