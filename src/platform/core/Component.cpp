/*
 * Routes a component's requests to its object and its engine. Enabling goes to the engine, which
 * runs the callbacks, while sequences and delayed calls go to the engine's scheduler. Operations
 * called by name are looked up in the class's message table, then either run at once or handed to
 * the scheduler. Whatever needs the object or the engine goes through gameObject_, so it must wait
 * until the component is attached.
 */
#include "platform/core/Component.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace platform {

Component::~Component() = default;

const std::string& Component::tag() const { return gameObject_->tag.str(); }

bool Component::CompareTag(std::string_view t) const { return gameObject_->tag.str() == t; }

void Component::SetEnabled(bool enabled) {
    // Setting the same value again does nothing, so the engine hears only of real changes. The
    // flag is stored first because the engine reads it to choose between activating and
    // deactivating.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    gameObject_->engine().OnComponentEnabledChanged(*this);
}

// True from just before OnEnable until just before OnDisable, so a component enabled on an
// inactive object, or still waiting in an activation batch, gives false.
bool Component::isActiveAndEnabled() const { return enabledCalled_; }

SequenceHandle Component::StartSequence(Sequence sequence) {
    if (!gameObject_->activeInHierarchy() || destroying_) {
        // A sequence cannot run on an inactive object: it would be stopped at once.
        Log::Debug("sequence not started: its object is inactive");
        return {};
    }
    return gameObject_->engine().scheduler().Start(*this, std::move(sequence));
}

void Component::StopSequence(SequenceHandle handle) { gameObject_->engine().scheduler().Stop(handle); }

void Component::StopAllSequences() { gameObject_->engine().scheduler().StopAllOf(*this); }

bool Component::IsSequenceRunning(SequenceHandle handle) const {
    return gameObject_->engine().scheduler().IsRunning(handle);
}

const MessageTable::Entry* Component::FindMessage(const MessageName* id, std::string_view name) const {
    // The table first: it numbers its names when it is first built.
    const MessageTable* table = GetMessageTable();
    const MessageTable::Entry* entry = table ? (id ? table->Find(*id) : table->Find(name)) : nullptr;
    if (!entry && Log::DebugEnabled())
        Log::Debug("no operation named '" + std::string(name) + "' on object '" + gameObject_->name + "'");
    return entry;
}

void Component::Invoke(std::string_view name, float delay) {
    if (const MessageTable::Entry* e = FindMessage(nullptr, name))
        gameObject_->engine().scheduler().Invoke(*this, e, delay, 0.0f);
}

void Component::Invoke(const MessageName& name, float delay) {
    if (const MessageTable::Entry* e = FindMessage(&name, name.text()))
        gameObject_->engine().scheduler().Invoke(*this, e, delay, 0.0f);
}

void Component::InvokeRepeating(std::string_view name, float delay, float repeatRate) {
    // A zero or negative rate is passed on as 0, the same request as a plain Invoke: a rate of -1
    // reaches the scheduler as 0.
    if (const MessageTable::Entry* e = FindMessage(nullptr, name))
        gameObject_->engine().scheduler().Invoke(*this, e, delay, repeatRate > 0.0f ? repeatRate : 0.0f);
}

void Component::InvokeRepeating(const MessageName& name, float delay, float repeatRate) {
    if (const MessageTable::Entry* e = FindMessage(&name, name.text()))
        gameObject_->engine().scheduler().Invoke(*this, e, delay, repeatRate > 0.0f ? repeatRate : 0.0f);
}

// A null entry stands for all delayed calls of this component; the overload by name passes one
// entry.
void Component::CancelInvoke() { gameObject_->engine().scheduler().CancelInvoke(*this, nullptr); }

void Component::CancelInvoke(std::string_view name) {
    const MessageTable* table = GetMessageTable();
    if (const MessageTable::Entry* e = table ? table->Find(name) : nullptr)
        gameObject_->engine().scheduler().CancelInvoke(*this, e);
}

bool Component::IsInvoking() const { return gameObject_->engine().scheduler().IsInvoking(*this, nullptr); }

bool Component::IsInvoking(std::string_view name) const {
    const MessageTable* table = GetMessageTable();
    const MessageTable::Entry* e = table ? table->Find(name) : nullptr;
    // An unknown name must give false here: passing its null entry on would ask about any pending
    // call instead.
    return e && gameObject_->engine().scheduler().IsInvoking(*this, e);
}

bool Component::CallByName(std::string_view name, const MessageArg& arg) {
    const MessageTable* table = GetMessageTable();
    const MessageTable::Entry* e = table ? table->Find(name) : nullptr;
    if (!e) return false;
    e->call(*this, arg);
    return true;
}

bool Component::CallByName(const MessageName& name, const MessageArg& arg) {
    const MessageTable* table = GetMessageTable();
    const MessageTable::Entry* e = table ? table->Find(name) : nullptr;
    if (!e) return false;
    e->call(*this, arg);
    return true;
}

}  // namespace platform
