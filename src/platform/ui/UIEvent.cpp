/*
 * Keeps a list of bindings and runs them in the order they were added, each either a stored
 * function or a named operation on a component. Invoke raises a running count, passes the bindings
 * to Run, and lets Settle apply pending changes once the outermost run ends. While that count is
 * above zero, Add and RemoveAllListeners leave listeners_ at its size, so the binding being
 * executed stays valid in memory.
 */
#include "platform/ui/UIEvent.h"

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Log.h"

namespace platform {

MessageArg UIEvent::Argument::ToMessageArg() const {
    switch (kind) {
        case MessageArg::Kind::Int: return MessageArg::Int(intValue);
        case MessageArg::Kind::Float: return MessageArg::Float(floatValue);
        case MessageArg::Kind::String: return MessageArg::String(stringValue);
        case MessageArg::Kind::None: break;
    }
    return MessageArg::None();
}

void UIEvent::AddListener(std::function<void()> call) {
    if (!call) return;
    Listener l;
    l.call = std::move(call);
    Add(std::move(l));
}

void UIEvent::AddValueListener(std::function<void(float)> call) {
    if (!call) return;
    Listener l;
    l.valueCall = std::move(call);
    Add(std::move(l));
}

void UIEvent::AddCall(Component* target, std::string operation, Argument argument) {
    Listener l;
    l.target = target;
    l.operation = std::move(operation);
    l.argument = std::move(argument);
    l.byName = true;
    Add(std::move(l));
}

void UIEvent::AddValueCall(Component* target, std::string operation) {
    Listener l;
    l.target = target;
    l.operation = std::move(operation);
    l.passValue = true;
    l.byName = true;
    Add(std::move(l));
}

void UIEvent::Add(Listener listener) {
    // Never grow the list a run is walking: the binding that is running lives in it.
    if (running_ > 0)
        added_.push_back(std::move(listener));
    else
        listeners_.push_back(std::move(listener));
}

void UIEvent::RemoveAllListeners() {
    if (running_ > 0) {
        // Marking instead of erasing keeps the running function alive; Settle does the real
        // clearing. Pending additions were made before this call, so they go at once.
        for (Listener& l : listeners_) l.removed = true;
        added_.clear();
        cleared_ = true;
        return;
    }
    listeners_.clear();
    added_.clear();
}

int UIEvent::listenerCount() const {
    int n = static_cast<int>(added_.size());
    for (const Listener& l : listeners_)
        if (!l.removed) ++n;
    return n;
}

void UIEvent::Invoke(float value) {
    ++running_;
    const size_t count = listeners_.size();
    for (size_t i = 0; i < count; ++i) {
        const Listener& l = listeners_[i];
        if (!l.removed) Run(l, value);
    }
    // A binding may invoke this same event again. The inner run brings the count from 2 to 1 and
    // leaves the lists alone; only the outer one reaches 0 and settles.
    if (--running_ == 0) Settle();
}

void UIEvent::Run(const Listener& l, float value) const {
    if (!l.byName) {
        if (l.call)
            l.call();
        else if (l.valueCall)
            l.valueCall(value);
        return;
    }
    Component* target = l.target.get();
    if (!target) {
        if (Log::DebugEnabled()) Log::Debug("UI binding skipped: the target of \"" + l.operation + "\" is gone");
        return;
    }
    const MessageArg arg = l.passValue ? MessageArg::Float(value) : l.argument.ToMessageArg();
    if (!target->CallByName(l.operation, arg) && Log::DebugEnabled())
        Log::Debug("UI binding skipped: no operation \"" + l.operation + "\" on its target");
}

void UIEvent::Settle() {
    // Clearing comes before appending, so a binding added after RemoveAllListeners in the same run
    // survives.
    if (cleared_) {
        listeners_.clear();
        cleared_ = false;
    }
    if (!added_.empty()) {
        for (Listener& l : added_) listeners_.push_back(std::move(l));
        added_.clear();
    }
}

}  // namespace platform
