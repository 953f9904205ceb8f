/*
 * Reads a screen's description into a tree of elements and later builds that tree as objects under
 * a canvas. While reading, each button or slider call is checked against the operations of its
 * target, so a misspelled name fails at load. Building asks the caller's resolve function for the
 * live component behind each target name. Element names are unique across the whole screen, which
 * lets Find and Built::Object look them up without a path.
 */
#include "content/UiLayout.h"

#include <set>
#include <utility>

#include "content/LayerNames.h"
#include "platform/assets/Assets.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SliderFill.h"
#include "platform/ui/Text.h"

namespace content {

namespace {

using platform::AssetReader;

// Limits both element positions and slider ranges, which is why negative values are allowed.
constexpr platform::AssetLimits kCanvas{.min = -10000.0, .max = 10000.0};
constexpr platform::AssetLimits kExtent{.min = 0.0, .max = 10000.0};
// Top-level elements have depth 0. One at depth 16 is still accepted but may have no children, so
// a screen can be 17 levels deep.
constexpr int kMaxDepth = 16;

// Passed by reference through the whole recursion, so a name is checked against every element read
// so far and not just its siblings.
struct ReadState {
    const UiLayout::Targets& targets;
    std::set<std::string, std::less<>> names;
};

// After a failure the call comes back incomplete; the error is recorded on the reader, and Read
// passes that to FinishInto at the end.
UiLayout::Call ReadCall(const AssetReader& c, const ReadState& state, bool takesValue) {
    UiLayout::Call call;
    call.target = c.String("target");
    call.call = c.String("call");
    // Stops before the lookups, which would otherwise search for names that were not read.
    if (!c.ok()) return call;
    const auto target = state.targets.find(call.target);
    if (target == state.targets.end()) {
        c.Fail("target", "no target \"" + call.target + "\" in this screen");
        return call;
    }
    if (!target->second->Find(call.call)) {
        c.Fail("call", call.target + " has no operation \"" + call.call + "\"");
        return call;
    }
    // Counts the argument keys present. "int" together with "float" makes 2 and is refused for any
    // call; for a slider even one is refused, because the slider's value takes that place.
    const int given = (c.Has("int") ? 1 : 0) + (c.Has("float") ? 1 : 0) + (c.Has("string") ? 1 : 0);
    if (given > 1 || (takesValue && given > 0)) {
        c.Fail(takesValue ? "a slider passes its value: a call takes no argument of its own"
                          : "a call takes one argument at most");
        return call;
    }
    // At most one of these three applies after the check above; with none, the argument keeps its
    // default.
    if (c.Has("int")) call.argument = platform::UIEvent::Argument::Int(c.Int("int"));
    if (c.Has("float")) call.argument = platform::UIEvent::Argument::Float(c.Float("float"));
    if (c.Has("string")) call.argument = platform::UIEvent::Argument::String(c.String("string"));
    return call;
}

std::vector<UiLayout::Call> ReadCalls(const AssetReader& e, std::string_view key, const ReadState& state,
                                      bool takesValue) {
    std::vector<UiLayout::Call> calls;
    const AssetReader list = e.OptionalArray(key);
    for (int i = 0; i < list.size(); ++i) calls.push_back(ReadCall(list.At(i).AsObject(), state, takesValue));
    return calls;
}

UiLayout::Element ReadElement(const AssetReader& e, ReadState& state, int depth) {
    UiLayout::Element element;
    element.name = e.String("name");
    if (e.ok() && element.name.empty()) e.Fail("name", "must not be empty");
    // insert reports false in second when the name is already taken. Names are the keys of
    // Built::objects, so a duplicate would replace the earlier element there.
    if (e.ok() && !state.names.insert(element.name).second)
        e.Fail("name", "another element is named \"" + element.name + "\"");
    // The result is the position in this list cast to Kind, so the list must stay in the same
    // order as the enum.
    element.kind = static_cast<UiLayout::Kind>(e.Enum("kind", {"panel", "label", "button", "slider"}));
    element.stretch = e.BoolOr("stretch", false);
    // A stretched element fills its parent, so its anchor, size and position are not read.
    // Otherwise anchor and size are required, and position defaults to zero.
    if (!element.stretch) {
        element.anchor = e.Vector2("anchor", {.min = 0.0, .max = 1.0});
        element.size = e.Vector2("size", kExtent);
        element.position = e.Vector2Or("position", {}, kCanvas);
    }
    const bool panel = element.kind == UiLayout::Kind::Panel;
    // For a slider this is the colour of the fill, not the background; a label reads it but does
    // not draw it.
    element.color = e.ColorOr("color", panel ? platform::Color(0.08f, 0.09f, 0.11f, 0.9f)
                                             : platform::Color(0.25f, 0.32f, 0.45f, 1.0f));
    // A button's caption is under "label" and the other kinds use "text"; of those, a label is the
    // one that shows it.
    element.text = e.StringOr(element.kind == UiLayout::Kind::Button ? "label" : "text", "");
    element.textColor = e.ColorOr("textColor", element.textColor);
    element.fontSize = e.IntOr("fontSize", element.fontSize, {.min = 1.0, .max = 200.0});
    element.active = e.BoolOr("active", true);
    if (element.kind == UiLayout::Kind::Button) {
        element.onClick = ReadCalls(e, "onClick", state, false);
        element.interactable = e.BoolOr("interactable", true);
    }
    if (element.kind == UiLayout::Kind::Slider) {
        element.minValue = e.FloatOr("min", 0.0f, kCanvas);
        element.maxValue = e.FloatOr("max", 1.0f, kCanvas);
        // An empty or reversed range would leave no room for a value. With min 0 and max 1, a
        // starting value of 1.5 is then refused by the limits on "value".
        if (e.ok() && element.maxValue <= element.minValue) e.Fail("max", "must be above min");
        element.value = e.FloatOr("value", element.minValue, {.min = element.minValue, .max = element.maxValue});
        element.onValueChanged = ReadCalls(e, "onValueChanged", state, true);
    }
    const AssetReader children = e.OptionalArray("children");
    if (children.size() > 0 && depth >= kMaxDepth) {
        children.Fail("nested too deep");
        return element;
    }
    // Stops at the first bad child, so later siblings do not add errors of their own.
    for (int i = 0; i < children.size() && e.ok(); ++i)
        element.children.push_back(ReadElement(children.At(i).AsObject(), state, depth + 1));
    return element;
}

// Searches depth first, testing an element before its children, and returns null if nothing
// matches. The pointer leads into the layout's own tree, so it is valid only as long as that tree
// is unchanged.
const UiLayout::Element* FindIn(const std::vector<UiLayout::Element>& elements, std::string_view name) {
    for (const UiLayout::Element& e : elements) {
        if (e.name == name) return &e;
        if (const UiLayout::Element* inner = FindIn(e.children, name)) return inner;
    }
    return nullptr;
}

// Visits an element's calls before those of its children. Buttons fill onClick and sliders
// onValueChanged, so for other kinds both loops have nothing to do.
void VisitCalls(const std::vector<UiLayout::Element>& elements,
                const std::function<void(const UiLayout::Element&, const UiLayout::Call&)>& visit) {
    for (const UiLayout::Element& e : elements) {
        for (const UiLayout::Call& c : e.onClick) visit(e, c);
        for (const UiLayout::Call& c : e.onValueChanged) visit(e, c);
        VisitCalls(e.children, visit);
    }
}

platform::Text* AddText(platform::GameObject& object, const UiLayout::Element& e, bool centred) {
    platform::Text* text = object.AddComponent<platform::Text>();
    text->text = e.text;
    text->color = e.textColor;
    text->fontSize = e.fontSize;
    text->alignment = centred ? platform::Text::Alignment::MiddleCenter : platform::Text::Alignment::MiddleLeft;
    // Text must not catch the pointer, or a caption would block clicks meant for its button.
    text->raycastTarget = false;
    return text;
}

platform::GameObject* Node(const std::string& name, platform::Transform& parent, int layer) {
    platform::GameObject* object = platform::GameObject::Create(name);
    object->layer = layer;
    // Passing false keeps the local values as they are instead of preserving the world position,
    // so the new object is laid out relative to its parent.
    object->transform().SetParent(&parent, false);
    return object;
}

using Resolve = std::function<platform::Component*(std::string_view)>;

// Creates one element with its bindings, then its children inside it.
void BuildElement(const UiLayout::Element& e, platform::Transform& parent, const Resolve& resolve,
                  UiLayout::Built& built) {
    // The layer comes from the parent, so the one set on the canvas root reaches the whole tree.
    platform::GameObject* object = Node(e.name, parent, parent.gameObject().layer);
    auto* rect = object->AddComponent<platform::RectTransform>();
    if (e.stretch)
        rect->Stretch();
    else
        rect->Place(e.anchor, e.size, e.position);
    // Only described elements are listed. The "Label" and "Fill" objects added below cannot be
    // found through Built::Object.
    built.objects[e.name] = object;

    switch (e.kind) {
        case UiLayout::Kind::Panel:
            object->AddComponent<platform::Image>()->color = e.color;
            break;
        case UiLayout::Kind::Label:
            AddText(*object, e, false);
            break;
        case UiLayout::Kind::Button: {
            object->AddComponent<platform::Image>()->color = e.color;
            auto* button = object->AddComponent<platform::Button>();
            button->interactable = e.interactable;
            // The target is looked up now, once per call, so the components must already exist
            // when the screen is built.
            for (const UiLayout::Call& c : e.onClick) button->onClick.AddCall(resolve(c.target), c.call, c.argument);
            platform::GameObject* caption = Node(e.name + "Label", object->transform(), object->layer);
            caption->AddComponent<platform::RectTransform>()->Stretch();
            AddText(*caption, e, true);
            break;
        }
        case UiLayout::Kind::Slider: {
            // The background is a fixed half-transparent black; the element's own colour goes to
            // the fill.
            object->AddComponent<platform::Image>()->color = platform::Color(0.0f, 0.0f, 0.0f, 0.5f);
            platform::GameObject* fill = Node(e.name + "Fill", object->transform(), object->layer);
            fill->AddComponent<platform::RectTransform>()->Stretch();
            auto* fillImage = fill->AddComponent<platform::Image>();
            fillImage->color = e.color;
            fillImage->type = platform::Image::Type::Filled;
            fillImage->fillMethod = platform::Image::FillMethod::Horizontal;
            // Lets the pointer through to the slider's own image, so that the fill does not get in
            // the way of a drag.
            fillImage->raycastTarget = false;
            auto* slider = object->AddComponent<platform::Slider>();
            slider->minValue = e.minValue;
            slider->maxValue = e.maxValue;
            slider->dragArea = rect;
            // Placed before its bindings: placing a slider never runs its change.
            slider->SetValueWithoutNotify(e.value);
            auto* follow = object->AddComponent<platform::SliderFill>();
            follow->slider = slider;
            follow->fill = fillImage;
            // No argument is passed on, because ReadCall has refused any for a slider.
            for (const UiLayout::Call& c : e.onValueChanged)
                slider->onValueChanged.AddValueCall(resolve(c.target), c.call);
            break;
        }
    }
    for (const UiLayout::Element& child : e.children) BuildElement(child, object->transform(), resolve, built);
    // Done after the children, so an element that starts hidden still has its complete subtree
    // when it is shown.
    if (!e.active) object->SetActive(false);
}

}  // namespace

// Works on a local layout and gives it to out at the end. The set of names starts empty for each
// file, so two screens may use the same names.
platform::AssetError UiLayout::Read(const AssetReader& file, const Targets& targets, UiLayout& out) {
    UiLayout layout;
    layout.assetName = file.file();
    layout.referenceResolution =
        file.Vector2Or("referenceResolution", layout.referenceResolution, {.min = 1.0, .max = 10000.0});
    layout.matchWidthOrHeight = file.FloatOr("matchWidthOrHeight", layout.matchWidthOrHeight, {.min = 0.0, .max = 1.0});
    layout.sortingOrder = file.IntOr("sortingOrder", 0, {.min = -1000.0, .max = 1000.0});
    ReadState state{targets, {}};
    const AssetReader elements = file.Array("elements");
    for (int i = 0; i < elements.size() && file.ok(); ++i)
        layout.elements.push_back(ReadElement(elements.At(i).AsObject(), state, 0));
    return file.FinishInto(layout, out);
}

platform::AssetError UiLayout::Load(std::string_view assetName, const Targets& targets, UiLayout& out) {
    return Read(platform::Assets::Open(assetName), targets, out);
}

const UiLayout::Element* UiLayout::Find(std::string_view name) const { return FindIn(elements, name); }

void UiLayout::ForEachCall(const std::function<void(const Element&, const Call&)>& visit) const {
    VisitCalls(elements, visit);
}

// Returns null for an unknown name, so callers should test the result before using it.
platform::GameObject* UiLayout::Built::Object(std::string_view name) const {
    const auto found = objects.find(name);
    return found == objects.end() ? nullptr : found->second;
}

// Does not change the layout, so it can be called again to make another copy of the screen.
UiLayout::Built UiLayout::Build(const std::string& canvasName, const Resolve& resolve) const {
    Built built;
    platform::GameObject* root = platform::GameObject::Create(canvasName);
    // Must be set before the elements are built, since each one copies its parent's layer.
    root->layer = LayerNames::Require("UI");
    auto* canvas = root->AddComponent<platform::Canvas>();
    canvas->scaleMode = platform::Canvas::ScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = referenceResolution;
    canvas->matchWidthOrHeight = matchWidthOrHeight;
    canvas->sortingOrder = sortingOrder;
    root->AddComponent<platform::RectTransform>()->Stretch();
    built.root = root;
    for (const Element& e : elements) BuildElement(e, root->transform(), resolve, built);
    return built;
}

}  // namespace content
