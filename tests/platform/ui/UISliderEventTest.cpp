/*
 * Drives sliders and UIEvent bindings through a UIWorld and compares the outcome with worked
 * values. The slider tests set values directly or send pointer events through the UISystem, then
 * read the value back and look at what onValueChanged passed on. The binding tests use Settings as
 * the call target: an event finds the operation by its name in the message table, and the
 * operation appends a line to calls, so both the order and the arguments can be checked. The last
 * test uses bare UIEvent objects whose listeners change the event while it is running.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestSupport.h"
#include "platform/core/Log.h"

using namespace platform;
using uitest::UIWorld;

namespace {

// A component with operations that controls call by name, as scene bindings do.
class Settings : public Component {
public:
    PLATFORM_MESSAGES
    std::vector<std::string> calls;
    void SaveQuality() { calls.push_back("SaveQuality"); }
    void ChangeScene(int index) { calls.push_back("ChangeScene " + std::to_string(index)); }
    // std::to_string writes a float with six decimals, so 0.25 is recorded as "SetSensitivity
    // 0.250000".
    void SetSensitivity(float v) { calls.push_back("SetSensitivity " + std::to_string(v)); }
    void Select(const std::string& item) { calls.push_back("Select " + item); }
};

const MessageTable& Settings::Messages() {
    // Built once, on the first call. The strings are the keys that AddCall and AddValueCall use,
    // so a renamed operation needs its string and its bindings changed together.
    static const MessageTable table = MessageTable()
                                          .Add("SaveQuality", &Settings::SaveQuality)
                                          .Add("ChangeScene", &Settings::ChangeScene)
                                          .Add("SetSensitivity", &Settings::SetSensitivity)
                                          .Add("Select", &Settings::Select);
    return table;
}

TEST(UISlider, ValueIsClampedRoundedAndReportedOnlyWhenItChanges) {
    UIWorld world;
    Slider* slider = UIWorld::Panel(world.canvasObject, "slider", {0, 0}, {200, 20})->gameObject().AddComponent<Slider>();
    slider->minValue = 1.0f;
    slider->maxValue = 5.0f;
    std::vector<float> changes;
    slider->onValueChanged.AddValueListener([&](float v) { changes.push_back(v); });

    // The steps share one slider and run in order, so whether a step is reported depends on the
    // value the step before it left.
    struct Step {
        float set;
        bool whole;
        float value;
    };
    const Step steps[] = {
        {3.25f, false, 3.25f},
        {3.25f, false, 3.25f},   // unchanged: no report
        {9.0f, false, 5.0f},
        {-2.0f, false, 1.0f},
        {2.5f, true, 2.0f},      // half rounds to even
        {3.5f, true, 4.0f},
        {NAN, true, 4.0f},       // ignored
    };
    for (const Step& s : steps) {
        // Set before SetValue so that the new value is rounded. The value is already whole (1.0)
        // when the flag first turns on, so the flag itself adds no report.
        slider->wholeNumbers = s.whole;
        slider->SetValue(s.set);
        EXPECT_FLOAT_EQ(slider->value(), s.value) << "set " << s.set;
    }
    // Seven steps give five reports: the repeated 3.25 and the NAN add none. What is reported is
    // the stored value, so setting 9.0 reports 5.0.
    EXPECT_EQ(changes, (std::vector<float>{3.25f, 5.0f, 1.0f, 2.0f, 4.0f}));

    // Narrowing the range keeps the value inside it; setting without notifying reports nothing.
    slider->maxValue = 3.0f;
    EXPECT_FLOAT_EQ(slider->value(), 3.0f);
    // The minimum counts too: (3 - 1) / (3 - 1) = 1.
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1.0f);
    slider->SetValueWithoutNotify(1.0f);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    // Still five, so neither the narrowed range nor the silent set was reported.
    EXPECT_EQ(changes.size(), 5u);
}

TEST(UISlider, DraggingSetsTheValueFromThePointerAlongTheRect) {
    // The value is the pointer's distance along the rect divided by its length, times 10. For x =
    // 150, (150 - 100) / 200 gives 2.5 from left to right and 7.5 from right to left. For y = 0,
    // below the rect, top to bottom is clamped to 10.
    struct DragCase {
        Slider::Direction direction;
        Vector2 down, move;
        float atDown, atMove;
    };
    // The slider covers x 100..300, y 50..250 (200 x 200), values 0..10.
    const DragCase cases[] = {
        {Slider::Direction::LeftToRight, {150, 100}, {250, 100}, 2.5f, 7.5f},
        {Slider::Direction::RightToLeft, {150, 100}, {250, 100}, 7.5f, 2.5f},
        {Slider::Direction::BottomToTop, {150, 100}, {150, 500}, 2.5f, 10.0f},   // past the end: clamped
        {Slider::Direction::TopToBottom, {150, 100}, {150, 0}, 7.5f, 10.0f},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        UIWorld world;
        RectTransform* rect = UIWorld::Panel(world.canvasObject, "slider", {0, 0}, {200, 200}, {100, 50});
        rect->gameObject().AddComponent<Image>();   // the track that pointers hit
        Slider* slider = rect->gameObject().AddComponent<Slider>();
        slider->maxValue = 10.0f;
        slider->direction = c.direction;
        UISystem& ui = world.ui();

        ui.PointerDown(2, c.down);
        EXPECT_TRUE(slider->dragging());
        EXPECT_FLOAT_EQ(slider->value(), c.atDown);
        ui.PointerMove(2, c.move);   // off the track still drags
        EXPECT_FLOAT_EQ(slider->value(), c.atMove);
        ui.PointerUp(2, c.move);
        EXPECT_FALSE(slider->dragging());
        // Moves after the release change nothing.
        ui.PointerMove(2, c.down);
        // The pointer is back at the press position, so a drag that was still live would have
        // returned the value to atDown.
        EXPECT_FLOAT_EQ(slider->value(), c.atMove);
    }
}

TEST(UISlider, ValueBindingReachesAnOperationByNameAndNotInteractableIgnoresDrags) {
    UIWorld world;
    Settings* settings = GameObject::Create("settings")->AddComponent<Settings>();
    RectTransform* rect = UIWorld::Panel(world.canvasObject, "sens", {0, 0}, {100, 20}, {0, 0});
    rect->gameObject().AddComponent<Image>();
    Slider* slider = rect->gameObject().AddComponent<Slider>();
    slider->onValueChanged.AddValueCall(settings, "SetSensitivity");

    world.ui().PointerDown(0, {25, 10});
    world.ui().PointerUp(0, {25, 10});
    // The press at x = 25 on a 100-wide track gives 0.25. The release at the same point changes
    // nothing, so there is one call and not two.
    EXPECT_EQ(settings->calls, (std::vector<std::string>{"SetSensitivity 0.250000"}));

    slider->interactable = false;
    world.ui().PointerDown(0, {75, 10});
    world.ui().PointerUp(0, {75, 10});
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
}

TEST(UIEventBindings, CallsByNameCarryTheirFixedArgumentsAndSkipDestroyedTargets) {
    UIWorld world;
    Settings* settings = GameObject::Create("settings")->AddComponent<Settings>();
    Button* button = world.ButtonAt("button", {200, 200});
    button->onClick.AddCall(settings, "SaveQuality");
    button->onClick.AddCall(settings, "ChangeScene", UIEvent::Argument::Int(2));
    button->onClick.AddCall(settings, "Select", UIEvent::Argument::String("M4"));
    // A name missing from the table still counts as a listener, but invoking it records nothing.
    button->onClick.AddCall(settings, "NoSuchOperation");
    EXPECT_EQ(button->onClick.listenerCount(), 4);

    button->onClick.Invoke();
    EXPECT_EQ(settings->calls, (std::vector<std::string>{"SaveQuality", "ChangeScene 2", "Select M4"}));

    // settings must not be read past this point, so the second Invoke is checked only by its
    // running through.
    Destroy(&settings->gameObject());
    world.engine.Step(0.02f);
    button->onClick.Invoke();   // the target is gone: nothing runs, nothing breaks
}

TEST(UIEventBindings, ChangingTheBindingsWhileTheyRunTakesEffectSafely) {
    UIEvent event;
    std::string order;
    event.AddListener([&] {
        order += 'a';
        event.AddListener([&] { order += 'n'; });   // joins from the next run
    });
    event.AddListener([&] { order += 'b'; });
    event.Invoke();
    EXPECT_EQ(order, "ab");
    order.clear();
    event.Invoke();
    // This run has added a second 'n' listener as well, which would first show in a third run.
    EXPECT_EQ(order, "abn");

    UIEvent clearing;
    order.clear();
    clearing.AddListener([&] {
        order += 'x';
        // The listener removes itself and then goes on using its captures, so the event has to
        // keep the running callable alive until it returns.
        clearing.RemoveAllListeners();
        clearing.AddListener([&] { order += 'z'; });
    });
    clearing.AddListener([&] { order += 'y'; });   // removed before its turn
    clearing.Invoke();
    // 'y' was removed before its turn and 'z' joined too late for this run, which leaves 'z' as
    // the one listener.
    EXPECT_EQ(order, "x");
    EXPECT_EQ(clearing.listenerCount(), 1);
    clearing.Invoke();
    EXPECT_EQ(order, "xz");
}

}  // namespace
