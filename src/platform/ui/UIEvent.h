#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/MessageTable.h"
#include "platform/core/Ref.h"

namespace platform {

class Component;

// The operations bound to a control: a button's click, press and release, a slider's change.
//
// A binding is a function, or an operation called by name on a component, as the scene wires
// its controls (`ChangeScene` with 2, `SetSensitivity` with nothing). Value bindings receive the
// event's value (the slider's new value). A binding whose component has been destroyed is
// skipped. Bindings added while the event runs take part from its next run; RemoveAllListeners
// while it runs stops the bindings that have not run yet.
class UIEvent {
public:
    // A fixed argument passed with a call by name.
    struct Argument {
        MessageArg::Kind kind = MessageArg::Kind::None;
        int intValue = 0;
        float floatValue = 0.0f;
        std::string stringValue;

        static Argument None() { return {}; }
        static Argument Int(int v) { Argument a; a.kind = MessageArg::Kind::Int; a.intValue = v; return a; }
        static Argument Float(float v) { Argument a; a.kind = MessageArg::Kind::Float; a.floatValue = v; return a; }
        static Argument String(std::string v) {
            Argument a;
            a.kind = MessageArg::Kind::String;
            a.stringValue = std::move(v);
            return a;
        }
        MessageArg ToMessageArg() const;
    };

    void AddListener(std::function<void()> call);
    void AddValueListener(std::function<void(float)> call);
    // Calls `operation` of target's message table with a fixed argument.
    void AddCall(Component* target, std::string operation, Argument argument = Argument::None());
    // Calls `operation` of target's message table with the event's value as a float.
    void AddValueCall(Component* target, std::string operation);
    void RemoveAllListeners();

    int listenerCount() const;
    void Invoke(float value = 0.0f);

private:
    struct Listener {
        std::function<void()> call;
        std::function<void(float)> valueCall;
        Ref<Component> target;
        std::string operation;
        Argument argument;
        bool passValue = false;
        bool byName = false;
        bool removed = false;
    };

    void Add(Listener listener);
    void Run(const Listener& listener, float value) const;
    void Settle();

    std::vector<Listener> listeners_;
    std::vector<Listener> added_;   // added while running
    int running_ = 0;
    bool cleared_ = false;
};

}  // namespace platform
