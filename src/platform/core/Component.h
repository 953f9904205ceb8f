#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/MessageTable.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"

namespace platform {

class Collider;
class Engine;
class FieldTable;
class GameObject;
class Transform;

// A behaviour or piece of data attached to a scene object.
//
// Lifecycle: Awake when created (or at the first activation of an object created inactive),
// OnEnable each time it becomes active and enabled, Start once before its first Update,
// Update and LateUpdate every frame while active and enabled, OnDisable, OnDestroy, and
// OnTriggerEnter when a trigger pair it takes part in begins to overlap.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A class without its own Update or LateUpdate reaches these once: they note it, and the
    // engine's frame passes leave the component out from then on.
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) { (void)other; }

    // Lower values update first; equal values update in creation order.
    virtual int UpdateOrder() const { return 0; }
    // The class's named operations (see PLATFORM_MESSAGES), or null.
    virtual const MessageTable* GetMessageTable() const { return nullptr; }
    // The class's editor values (see PLATFORM_FIELDS), or null.
    virtual const FieldTable* GetFieldTable() const { return nullptr; }

    // Timed sequences, stopped for good when this component is destroyed or its object deactivated.
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(SequenceHandle handle);
    void StopAllSequences();
    bool IsSequenceRunning(SequenceHandle handle) const;

    // Delayed calls by name through the message table. They keep running while the object
    // is inactive and die with the component. An unknown name is ignored (debug log).
    void Invoke(std::string_view name, float delay);
    void Invoke(const MessageName& name, float delay);
    void InvokeRepeating(std::string_view name, float delay, float repeatRate);
    void InvokeRepeating(const MessageName& name, float delay, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view name) const;

    // Calls the named operation on this component now; false when it has none of that name.
    bool CallByName(std::string_view name, const MessageArg& arg = MessageArg::None());
    bool CallByName(const MessageName& name, const MessageArg& arg = MessageArg::None());

    template <class T>
    T* GetComponent() const;

private:
    friend class Engine;
    friend class GameObject;
    friend class Scheduler;

    // The entry, or null with a debug line naming `name`.
    const MessageTable::Entry* FindMessage(const MessageName* id, std::string_view name) const;

    GameObject* gameObject_ = nullptr;
    uint64_t creationOrder_ = 0;
    int updateOrder_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;   // OnEnable ran and OnDisable has not yet
    bool listed_ = false;          // in the engine's update list or waiting to join it
    bool startQueued_ = false;
    bool destroying_ = false;
    bool isTransform_ = false;
    bool noUpdate_ = false;        // its class has no Update of its own
    bool noLateUpdate_ = false;    // nor LateUpdate
    std::vector<uint32_t> sequenceSlots_;
};

}  // namespace platform

#include "platform/core/GameObject.h"

inline platform::Transform& platform::Component::transform() const { return gameObject_->transform(); }

template <class T>
T* platform::Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

#include "platform/core/Transform.h"
