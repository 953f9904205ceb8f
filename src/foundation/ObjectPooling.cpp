#include "foundation/ObjectPooling.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace MyPooler {

platform::Ref<ObjectPooling> ObjectPooling::_instance;

namespace {
// The clone's pooled behaviour (the first component that has one) and its component, or null.
platform::Component* FindPooled(const platform::GameObject& clone, IPooledObject*& pooled) {
    const platform::Component* const transform = &clone.transform();
    for (const auto& component : clone.components()) {
        if (component.get() == transform) continue;
        if (auto* p = dynamic_cast<IPooledObject*>(component.get())) {
            pooled = p;
            return component.get();
        }
    }
    pooled = nullptr;
    return nullptr;
}

// Room for one more without reallocating on every growth of a pool that grows often.
template <class Vector>
void MakeRoomForOneMore(Vector& v) {
    const size_t need = v.size() + 1;
    if (v.capacity() < need) v.reserve(std::max(need, v.capacity() * 2));
}
}  // namespace

ObjectPooling* ObjectPooling::Instance() {
    if (ObjectPooling* registered = _instance.get()) return registered;
    platform::GameObject* holder = platform::GameObject::Create("ObjectPooler");
    ObjectPooling* pooler = holder->AddComponent<ObjectPooling>();
    // While a scene or prefab is being built, Awake waits for the tree to be complete; register
    // now so the caller gets this pooler and a second call does not make another.
    if (!_instance) _instance = pooler;
    return pooler;
}

void ObjectPooling::Awake() {
    _instance = this;  // the latest pooler wins, as scenes expect one each
    if (!shouldDestroyOnLoad) platform::DontDestroyOnLoad(&gameObject());
    CreatePools();
}

void ObjectPooling::Say(std::string_view a, std::string_view b, std::string_view c) const {
    if (!isDebug && !platform::Log::DebugEnabled()) return;
    std::string line;
    line.reserve(a.size() + b.size() + c.size());
    line.append(a).append(b).append(c);
    platform::Log::Dev(isDebug, line);
}

void ObjectPooling::CreatePools() {
    poolDictionary.clear();
    parents.clear();
    activeObjects.clear();
    clones_.clear();

    size_t built = 0;
    for (const Pool& pool : pools) {
        // A scene error: everything from the bad entry on stays unbuilt, so the mistake shows.
        if (parents.find(pool.tag) != parents.end()) {
            platform::Log::Warning("ObjectPooler: pool tag '" + pool.tag +
                                   "' is listed twice; it and the pools after it are not built");
            break;
        }
        if (!pool.templateObject && pool.amount > 0) {
            platform::Log::Warning("ObjectPooler: pool '" + pool.tag +
                                   "' has no template object; it and the pools after it are not built");
            break;
        }
        const size_t amount = pool.amount > 0 ? static_cast<size_t>(pool.amount) : 0;

        platform::GameObject* container = platform::GameObject::Create(pool.tag + "_Pool");
        container->transform().SetParent(&transform(), true);
        parents.emplace(pool.tag, &container->transform());
        activeObjects[pool.tag].reserve(amount);
        clones_.reserve(clones_.size() + amount);

        CloneQueue queue;
        queue.Reserve(amount);
        for (size_t i = 0; i < amount; ++i) {
            platform::GameObject* clone = platform::Instantiate(*pool.templateObject);
            clone->SetActive(false);
            IPooledObject* pooled = nullptr;
            platform::Component* owner = FindPooled(*clone, pooled);
            queue.Enqueue(clone, owner, pooled);
            Track(*clone);
            clone->transform().SetParent(&container->transform(), true);
        }
        poolDictionary.emplace(pool.tag, std::move(queue));
        built += amount;
    }
    onResetPools.reserve(onResetPools.size() + built);
}

void ObjectPooling::Track(const platform::GameObject& clone) { clones_.try_emplace(clone.GetInstanceID()); }

ObjectPooling::CloneSlots* ObjectPooling::SlotsOf(const platform::GameObject& object) {
    const auto it = clones_.find(object.GetInstanceID());
    return it == clones_.end() ? nullptr : &it->second;
}

const ObjectPooling::Pool* ObjectPooling::FindPool(std::string_view tag) const {
    for (const Pool& pool : pools)
        if (pool.tag == tag) return &pool;
    return nullptr;
}

platform::GameObject* ObjectPooling::GetFromPool(std::string_view tag, platform::Vector3 position,
                                                 platform::Quaternion rotation) {
    const auto queueIt = poolDictionary.find(tag);
    if (queueIt == poolDictionary.end()) {
        Say("Pool tag not found!");
        return nullptr;
    }
    CloneQueue& queue = queueIt->second;

    // A clone destroyed behind the pool's back is dropped rather than handed out.
    CloneQueue::Entry idle;
    while (queue.Dequeue(idle) && !idle.object) {
    }
    platform::GameObject* clone = idle.object.get();

    if (!clone) {
        const Pool* pool = FindPool(tag);
        if (!pool || !pool->shouldExpandPool) {
            Say("You have no object left on your pool: ", tag, ".");
            return nullptr;
        }
        if (pool->extensionLimit > 0 && pool->extensionLimit <= extensionSize) {
            Say("You have no room left for extension on your pool: ", tag, ".");
            return nullptr;
        }
        clone = IncrementPool(*pool);
        if (!clone) return nullptr;  // nothing to clone from
        Say(tag, " pool incremented!");
        ++extensionSize;
    }

    auto activeIt = activeObjects.find(tag);
    if (activeIt == activeObjects.end()) activeIt = activeObjects.try_emplace(std::string(tag)).first;
    // A queued clone remembers its pooled behaviour; a grown one, or one queued without having
    // gone out, is searched once.
    IPooledObject* pooled = idle.pooled;
    platform::Component* owner = clone == idle.object.get() ? idle.owner.get() : nullptr;
    if (!owner) owner = FindPooled(*clone, pooled);
    HandOut(*clone, owner, pooled, position, rotation, activeIt->second);
    return clone;
}

void ObjectPooling::HandOut(platform::GameObject& clone, platform::Component* owner, IPooledObject* pooled,
                            platform::Vector3 position, platform::Quaternion rotation, ActiveList& active) {
    clone.SetActive(true);
    clone.transform().SetPosition(position);
    clone.transform().SetRotation(rotation);
    SlotList<ResetCallback>::Slot callback = SlotList<ResetCallback>::kNone;
    if (owner) {
        pooled->OnRequestedFromPool();
        callback = onResetPools.push_back({owner, pooled, &IPooledObject::DiscardToPool});
    }
    const ActiveList::Slot listed = active.push_back(&clone);
    CloneSlots* slots = SlotsOf(clone);
    if (!slots) return;
    if (++slots->out == 1 && slots->tracked) {
        slots->activeList = &active;
        slots->activeSlot = listed;
        slots->callbackSlot = callback;
    } else {
        slots->tracked = false;
    }
}

SlotList<ObjectPooling::ResetCallback>::Slot ObjectPooling::FindCallbackOf(const platform::GameObject& object) const {
    // Like removing a handler from a multicast list: the latest matching entry is the one.
    for (auto at = onResetPools.tail(); at != SlotList<ResetCallback>::kNone; at = onResetPools.previous(at)) {
        const ResetCallback& entry = onResetPools.at(at);
        if (entry.owner && &entry.owner->gameObject() == &object && entry.method == &IPooledObject::DiscardToPool)
            return at;
    }
    return SlotList<ResetCallback>::kNone;
}

SlotList<ObjectPooling::ResetCallback>::Slot ObjectPooling::CallbackIn(const CloneSlots& slots,
                                                                       const platform::GameObject& object) const {
    const auto at = slots.callbackSlot;
    if (!onResetPools.holds(at)) return SlotList<ResetCallback>::kNone;
    const ResetCallback& entry = onResetPools.at(at);
    // A pooled behaviour destroyed while out leaves its entry, as a search would not match it.
    return entry.owner && &entry.owner->gameObject() == &object ? at : SlotList<ResetCallback>::kNone;
}

platform::GameObject* ObjectPooling::IncrementPool(const Pool& pool) {
    if (!pool.templateObject) return nullptr;
    platform::GameObject* clone = platform::Instantiate(*pool.templateObject);
    Track(*clone);
    const auto parentIt = parents.find(pool.tag);
    if (parentIt != parents.end() && parentIt->second)
        clone->transform().SetParent(parentIt->second.get(), true);

    // Make room now for the new clone's hand-out and its later return, so those stay off the heap.
    const auto queueIt = poolDictionary.find(pool.tag);
    const auto activeIt = activeObjects.find(pool.tag);
    if (queueIt != poolDictionary.end() && activeIt != activeObjects.end()) {
        ActiveList& active = activeIt->second;
        MakeRoomForOneMore(active);
        CloneQueue& queue = queueIt->second;
        const size_t clones = queue.Count() + active.size() + 1;
        if (queue.capacity() < clones) queue.Reserve(std::max(clones, queue.capacity() * 2));
    }
    MakeRoomForOneMore(onResetPools);
    return clone;
}

void ObjectPooling::ReturnToPool(std::string_view tag, platform::GameObject* objectToReturn) {
    const auto queueIt = poolDictionary.find(tag);
    if (queueIt == poolDictionary.end()) {
        Say("Pool tag not found!");
        return;
    }
    if (!objectToReturn) return;  // a clone already destroyed has nothing to return

    const auto activeIt = activeObjects.find(tag);
    ActiveList* active = activeIt == activeObjects.end() ? nullptr : &activeIt->second;
    CloneSlots* slots = SlotsOf(*objectToReturn);
    if (!slots || !slots->tracked || slots->out != 1 || slots->activeList != active) {
        ReturnSearching(queueIt->second, active, *objectToReturn, slots);
        return;
    }
    active->erase(slots->activeSlot);
    slots->activeList = nullptr;
    slots->activeSlot = ActiveList::kNone;
    slots->out = 0;
    // The clone's callback names its pooled behaviour: keep that with it for its next hand-out.
    const auto known = CallbackIn(*slots, *objectToReturn);
    if (known != SlotList<ResetCallback>::kNone) {
        const ResetCallback& entry = onResetPools.at(known);
        queueIt->second.Enqueue(objectToReturn, entry.owner.get(), entry.target);
    } else {
        queueIt->second.Enqueue(objectToReturn);
    }
    objectToReturn->SetActive(false);
    // Read again: OnDisable may have run code that handed the clone out or took it back.
    const auto entry = CallbackIn(*slots, *objectToReturn);
    if (entry != SlotList<ResetCallback>::kNone) onResetPools.erase(entry);
    slots->callbackSlot = SlotList<ResetCallback>::kNone;
}

void ObjectPooling::ReturnSearching(CloneQueue& queue, ActiveList* active, platform::GameObject& object,
                                    CloneSlots* slots) {
    if (slots) {
        // Its entries may now be anywhere; from here on it is searched for.
        if (slots->out > 0) --slots->out;
        slots->tracked = false;
    }
    if (active) {
        for (auto it = active->begin(); it != active->end(); ++it) {
            if (*it != &object) continue;
            active->erase(it.slot());
            break;
        }
    }
    const auto known = FindCallbackOf(object);
    if (known != SlotList<ResetCallback>::kNone) {
        const ResetCallback& entry = onResetPools.at(known);
        queue.Enqueue(&object, entry.owner.get(), entry.target);
    } else {
        queue.Enqueue(&object);
    }
    object.SetActive(false);
    if (!onResetPools.empty()) {
        const auto entry = FindCallbackOf(object);  // found again: OnDisable may have run code
        if (entry != SlotList<ResetCallback>::kNone) onResetPools.erase(entry);
    }
}

void ObjectPooling::ResetPool(std::string_view tag) {
    if (poolDictionary.find(tag) == poolDictionary.end()) {
        Say("Couldn't reset the pool '", tag, "': Pool tag not found!");
        return;
    }
    const auto activeIt = activeObjects.find(tag);
    if (activeIt == activeObjects.end()) return;
    // Each discard edits the live list; walk a copy.
    const std::vector<platform::Ref<platform::GameObject>> handedOut(activeIt->second.begin(), activeIt->second.end());
    for (const platform::Ref<platform::GameObject>& object : handedOut) {
        if (!object) continue;
        if (IPooledObject* pooled = object->GetComponent<IPooledObject>()) pooled->DiscardToPool();
    }
}

void ObjectPooling::ResetAllPools() {
    if (onResetPools.empty()) return;
    // Every call removes its own entry; invoke the list as it stood.
    const std::vector<ResetCallback> callbacks(onResetPools.begin(), onResetPools.end());
    for (const ResetCallback& entry : callbacks)
        if (entry.owner) (entry.target->*entry.method)();
}

}  // namespace MyPooler
