/*
 * Checks how actions, small integer ids bound to keys and mouse buttons, read while devices change
 * state. A fake source feeds one event per frame into the InputService; after Step the static
 * Input calls are compared with the expected held, pressed and released values. The other tests
 * use InputActions and InputBinding directly, with no engine, to pin down the binding limits and
 * the printed labels.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputActions.h"
#include "platform/input/InputService.h"

namespace {

using platform::Input;
using platform::InputActions;
using platform::InputBinding;
using platform::InputService;
using platform::KeyCode;

// The values serve as action ids, 0 and 1. Crouch is never bound, so it stands in for a valid id
// without bindings.
enum class Act { Fire, Crouch };

// Delivers one press or release at the start of the next frame, as a device does.
class OneEvent final : public platform::InputSource {
public:
    KeyCode key = KeyCode::None;   // None: the left mouse button
    bool down = false;
    bool pending = false;
    void Poll(InputService& input) override {
        // An event is delivered once; frames without a new one leave the keys as they were.
        if (!pending) return;
        if (key == KeyCode::None) input.SetMouseButton(0, down);
        else input.SetKey(key, down);
        pending = false;
    }
};

TEST(InputActions, AnActionFollowsAnyOfItsBindingsFrameByFrame) {
    platform::Engine engine;
    InputService& input = InputService::Of(engine);
    // The service takes ownership, and the returned pointer is kept to load the source with the
    // next event.
    OneEvent* source = input.AddSource(std::make_unique<OneEvent>());
    const InputBinding fire[] = {InputBinding::Key(KeyCode::F), InputBinding::Mouse(0)};
    ASSERT_TRUE(input.actions().Bind(static_cast<int>(Act::Fire), fire));

    struct Frame {
        const char* what;
        KeyCode key;   // None: the left button
        bool down;
        bool held, pressed, released;
    };
    // Key state carries over from row to row. In the second row the button's press counts although
    // F already holds the action, and in the third F's release counts although the button still
    // holds it, so held and released are both true.
    const Frame frames[] = {
        {"F down", KeyCode::F, true, true, true, false},
        {"button down while F is held", KeyCode::None, true, true, true, false},
        {"F up, button still held", KeyCode::F, false, true, false, true},
        {"button up", KeyCode::None, false, false, false, true},
        {"another key", KeyCode::G, true, false, false, false},
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.what);
        *source = OneEvent{};
        source->key = f.key;
        source->down = f.down;
        source->pending = true;
        engine.Step(1.0f / 60.0f);
        EXPECT_EQ(Input::GetAction(Act::Fire), f.held);
        EXPECT_EQ(Input::GetActionDown(Act::Fire), f.pressed);
        EXPECT_EQ(Input::GetActionUp(Act::Fire), f.released);
    }
    // Unbound, negative and out-of-range ids read as never pressed.
    for (int id : {static_cast<int>(Act::Crouch), -1, InputActions::kMaxActions, 1 << 30}) {
        // kMaxActions is the first id past the end. Ids come from the caller as plain integers, so
        // a read has to check both ends.
        EXPECT_FALSE(Input::GetAction(id)) << id;
        EXPECT_FALSE(Input::GetActionDown(id)) << id;
    }
}

TEST(InputActions, BindingReplacesKeepsAtMostFourAndRefusesIdsOutOfRange) {
    InputActions actions;
    EXPECT_TRUE(actions.empty());
    // Six entries for four places: A, B, the mouse button and C stay, D is dropped. If the empty
    // one took a place, C would be lost as well.
    const InputBinding many[] = {InputBinding::Key(KeyCode::A), InputBinding{}, InputBinding::Key(KeyCode::B),
                                 InputBinding::Mouse(2), InputBinding::Key(KeyCode::C), InputBinding::Key(KeyCode::D)};
    ASSERT_TRUE(actions.Bind(3, many));
    const std::vector<InputBinding> kept(actions.Bindings(3).begin(), actions.Bindings(3).end());
    EXPECT_EQ(kept, (std::vector<InputBinding>{InputBinding::Key(KeyCode::A), InputBinding::Key(KeyCode::B),
                                               InputBinding::Mouse(2), InputBinding::Key(KeyCode::C)}))
        << "the empty binding is skipped and the fifth is dropped";
    EXPECT_FALSE(actions.empty());

    // A rebinding replaces: the old key no longer triggers it.
    const InputBinding j[] = {InputBinding::Key(KeyCode::J)};
    actions.Bind(3, j);
    EXPECT_FALSE(actions.IsBoundTo(3, InputBinding::Key(KeyCode::A)));
    EXPECT_TRUE(actions.IsBoundTo(3, InputBinding::Key(KeyCode::J)));
    // Action 3 now has one binding out of four possible, and the unused room must not pass for a
    // match.
    EXPECT_FALSE(actions.IsBoundTo(3, InputBinding{})) << "no binding matches an empty one";

    // The ids just outside either end: binding is refused, and asking for bindings gives an empty
    // list.
    for (int id : {-1, InputActions::kMaxActions}) {
        EXPECT_FALSE(actions.Bind(id, j));
        EXPECT_TRUE(actions.Bindings(id).empty());
    }
    actions.Unbind(3);
    // True only if the refused bindings above left nothing behind either.
    EXPECT_TRUE(actions.empty());
}

TEST(InputActions, BindingLabelsAreWhatIsPrintedOnTheKey) {
    // Labels differ from the enum names where those would puzzle a player: Alpha1 reads "1" and
    // LeftShift gets a space. A mouse button without a name of its own falls back to its number,
    // and an empty binding has no text.
    const std::pair<InputBinding, std::string> cases[] = {
        {InputBinding::Key(KeyCode::W), "W"},
        {InputBinding::Key(KeyCode::LeftShift), "Left Shift"},
        {InputBinding::Key(KeyCode::UpArrow), "Up Arrow"},
        {InputBinding::Key(KeyCode::Alpha1), "1"},
        {InputBinding::Key(KeyCode::F12), "F12"},
        {InputBinding::Key(KeyCode::Keypad0), "Keypad 0"},
        {InputBinding::Mouse(1), "Right button"},
        {InputBinding::Mouse(7), "Mouse button 7"},
        {InputBinding{}, ""},
    };
    for (const auto& [binding, label] : cases) EXPECT_EQ(binding.Label(), label);
}

}  // namespace
