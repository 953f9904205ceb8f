#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/AssetError.h"
#include "platform/assets/AssetReader.h"
#include "platform/core/GameObject.h"
#include "platform/core/MessageTable.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/ui/UIEvent.h"

namespace content {

// A screen as an asset lays it out: a canvas of nested elements (panels, labels, buttons,
// sliders), each a coloured rect placed at an anchor of its parent in canvas units of the
// reference resolution, with its text, whether it starts shown, and for a button the
// operations its click calls. A call names its target (a component the scene builder offers,
// by a name such as "MapSelection") and one of the target's bound operations, with an int,
// float or string argument or none.
//
//   {"name": "Play", "kind": "button", "anchor": [0.5, 0], "size": [200, 60], "position": [0, 40],
//    "label": "Play", "onClick": [{"target": "MapSelection", "call": "Play"}]}
//
// Element names are unique in a layout: the scene builder finds the objects it wires by them.
class UiLayout {
public:
    enum class Kind { Panel, Label, Button, Slider };

    struct Call {
        std::string target;
        std::string call;
        platform::UIEvent::Argument argument;
    };

    struct Element {
        std::string name;
        Kind kind = Kind::Panel;
        platform::Vector2 anchor{0.5f, 0.5f};   // also the pivot
        platform::Vector2 size{100.0f, 100.0f};
        platform::Vector2 position;
        bool stretch = false;                   // fills its parent; anchor, size and position unused
        platform::Color color = platform::Color::white();
        std::string text;                       // a label's text, a button's caption
        platform::Color textColor = platform::Color::white();
        int fontSize = 20;
        bool active = true;
        std::vector<Call> onClick;              // buttons
        bool interactable = true;               // buttons
        float minValue = 0.0f;                  // sliders
        float maxValue = 1.0f;
        float value = 0.0f;
        std::vector<Call> onValueChanged;       // sliders: the calls take no argument of their own
        std::vector<Element> children;
    };

    // What a layout may call: for each target name, its class's bound operations.
    using Targets = std::map<std::string, const platform::MessageTable*, std::less<>>;

    std::string assetName;
    platform::Vector2 referenceResolution{1280.0f, 720.0f};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;
    std::vector<Element> elements;

    static platform::AssetError Load(std::string_view assetName, const Targets& targets, UiLayout& out);
    static platform::AssetError Read(const platform::AssetReader& file, const Targets& targets, UiLayout& out);

    // The element of that name anywhere in the tree, or null.
    const Element* Find(std::string_view name) const;
    // Every call of every button and slider, with the element that makes it.
    void ForEachCall(const std::function<void(const Element&, const Call&)>& visit) const;

    // The objects of one built layout, by element name.
    struct Built {
        platform::GameObject* root = nullptr;
        std::map<std::string, platform::GameObject*, std::less<>> objects;
        platform::GameObject* Object(std::string_view name) const;
        template <class T>
        T* Get(std::string_view name) const;
    };
    // Builds the canvas as a root object. resolve gives the component a call's target names.
    Built Build(const std::string& canvasName,
                const std::function<platform::Component*(std::string_view target)>& resolve) const;
};

template <class T>
T* UiLayout::Built::Get(std::string_view name) const {
    platform::GameObject* object = Object(name);
    return object ? object->GetComponent<T>() : nullptr;
}

}  // namespace content
