#pragma once

#include <string>
#include <vector>

#include "platform/assets/AssetReader.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace platform {
class GameObject;
}
class Player;

namespace content {

// The player's screen: health and stamina bars with their read-outs, the full-screen fade
// image, and the touch scheme's controls (the floating joystick on the left half and the
// buttons bound to the player's operations). Layout comes from the "hud" object of the player
// prefab asset, in canvas units of its reference resolution.
class PlayerHud {
public:
    // A rect placed at an anchor of the screen (0..1 each way), which is also its pivot.
    struct Element {
        platform::Vector2 anchor{0.5f, 0.5f};
        platform::Vector2 size{100.0f, 100.0f};
        platform::Vector2 position{0.0f, 0.0f};
        platform::Color color = platform::Color::white();
        int fontSize = 18;
    };
    struct ButtonLayout {
        std::string name;
        std::string target = "Player";  // the component of the player's root whose operations it runs
        std::string call;    // the operation a click runs (none for a held control)
        std::string press;   // the operations a held control runs as it goes down and comes up
        std::string release;
        std::string label;
        Element rect;
        int argument = 0;            // passed to the call when hasArgument (a slot for ChangeWeapon)
        bool hasArgument = false;
        bool alwaysShown = false;    // outside the play buttons: the inventory toggle, which hides them
    };

    platform::Vector2 referenceResolution{1280.0f, 720.0f};
    float matchWidthOrHeight = 0.5f;
    Element healthBar;
    Element staminaBar;
    platform::Color barBackground{0.0f, 0.0f, 0.0f, 0.5f};
    Element healthText;
    Element staminaText;
    platform::Color fadeColor = platform::Color::black();
    float joystickRadius = 100.0f;
    float joystickDeadZone = 0.1f;
    std::vector<ButtonLayout> buttons;
    // The ammunition display: a bar over its background per magazine slot, from the first slot's
    // rect a step apart, and the shell-fed gun's two counts with the slash between them.
    int magazineSlots = 6;
    Element magazineSlot;
    platform::Vector2 magazineStep{0.0f, 0.0f};
    platform::Color magazineBackground{0.0f, 0.0f, 0.0f, 0.5f};
    Element ammoText1;
    Element slash;
    Element ammoText2;
    // The inventory panel (hidden at start) and a button per slot, from the first slot's rect a
    // step apart, each running ChangeWeapon with its slot.
    Element inventoryPanel;
    Element inventorySlot;
    platform::Vector2 inventoryStep{0.0f, 0.0f};
    int inventorySlots = 6;
    // The interaction prompt (a panel with its text and the hold's filled indicator, inside it)
    // and the centre dot. None of them takes touches: a touch that starts on them still steers.
    Element prompt;
    Element promptText;
    Element indicator;
    Element dot;

    // Reads the "hud" object; problems are recorded on the reader (the caller finishes it).
    static PlayerHud Read(const platform::AssetReader& hud);

    // Builds the canvas as a root object and wires the player's bars, labels, fade image,
    // joystick and play buttons, the ammunition display, the inventory panel and the interaction
    // handler's prompt. Returns the canvas object.
    platform::GameObject* Build(Player& player) const;
};

}  // namespace content
