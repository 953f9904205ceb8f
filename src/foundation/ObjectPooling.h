#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/CloneQueue.h"
#include "foundation/IPooledObject.h"
#include "foundation/SlotList.h"
#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace MyPooler {

// The scene's pool of short-lived hit effects. It clones each effect a fixed number of times
// when it is created, so that firing allocates nothing while the queues last, hands clones out
// by tag, takes them back when their lifetime ends and, where a pool allows it, grows a pool
// that has run dry. Clones stay children of their tag's container for their whole life.
class ObjectPooling : public platform::Component {
public:
    // One entry of the pool list, set in the scene.
    struct Pool {
        std::string tag;  // unique within the pooler
        const platform::Prefab* templateObject = nullptr;
        int amount = 0;               // clones made when the pools are built
        bool shouldExpandPool = true;  // may an empty pool make another clone
        int extensionLimit = 0;        // 0 or less: grow without bound
    };

    // A handed-out clone's way back: its pooled behaviour and the operation to call.
    struct ResetCallback {
        platform::Ref<platform::Component> owner;
        IPooledObject* target = nullptr;  // the same object as owner; valid while owner is
        void (IPooledObject::*method)() = nullptr;
    };

    // Handed-out clones of one tag, in hand-out order.
    using ActiveList = SlotList<platform::Ref<platform::GameObject>>;

    // The registered pooler; it reads null once that pooler's object is destroyed.
    static platform::Ref<ObjectPooling> _instance;

    // editor
    bool isDebug = false;              // write the development messages
    bool shouldDestroyOnLoad = false;  // false: the pooler and its clones survive scene loads

    // run time
    int extensionSize = 0;  // clones made by growth, all pools together; never decreases
    std::vector<Pool> pools;
    std::map<std::string, platform::Ref<platform::Transform>, std::less<>> parents;
    std::map<std::string, CloneQueue, std::less<>> poolDictionary;
    std::map<std::string, ActiveList, std::less<>> activeObjects;
    SlotList<ResetCallback> onResetPools;  // in hand-out order

    // The registered pooler; makes an "ObjectPooler" object with an empty pool list when none is.
    static ObjectPooling* Instance();

    void Awake() override;

    // The clone at that pose, or null when the tag is unknown or the pool is dry and may not grow.
    platform::GameObject* GetFromPool(std::string_view tag, platform::Vector3 position, platform::Quaternion rotation);
    void ReturnToPool(std::string_view tag, platform::GameObject* objectToReturn);
    void ResetPool(std::string_view tag);
    void ResetAllPools();
    void CreatePools();
    platform::GameObject* IncrementPool(const Pool& pool);

private:
    // What the pooler knows of a clone it made: where its entries in activeObjects and
    // onResetPools are while it is out, so a return finds them without a search. A clone
    // handed out twice at once (returned twice, then taken twice) or returned under another
    // tag than it went out with is no longer tracked and is searched for, as any object the
    // pooler did not make.
    struct CloneSlots {
        const ActiveList* activeList = nullptr;
        ActiveList::Slot activeSlot = ActiveList::kNone;
        SlotList<ResetCallback>::Slot callbackSlot = SlotList<ResetCallback>::kNone;
        int out = 0;
        bool tracked = true;
    };

    // A development message; the parts are joined only when someone will read them.
    void Say(std::string_view a, std::string_view b = {}, std::string_view c = {}) const;
    const Pool* FindPool(std::string_view tag) const;
    void HandOut(platform::GameObject& clone, platform::Component* owner, IPooledObject* pooled,
                 platform::Vector3 position, platform::Quaternion rotation,
                 ActiveList& active);
    void Track(const platform::GameObject& clone);
    CloneSlots* SlotsOf(const platform::GameObject& object);
    // The slot of the object's latest live entry in onResetPools, or kNone.
    SlotList<ResetCallback>::Slot FindCallbackOf(const platform::GameObject& object) const;
    // The slot of the object's live entry in onResetPools that the record names, or kNone.
    SlotList<ResetCallback>::Slot CallbackIn(const CloneSlots& slots, const platform::GameObject& object) const;
    void ReturnSearching(CloneQueue& queue, ActiveList* active, platform::GameObject& object, CloneSlots* slots);

    std::unordered_map<uint64_t, CloneSlots> clones_;  // by instance id, which is never reused
};

// The pool entry by its short name, for scene code that lists pools.
using Pool = ObjectPooling::Pool;

}  // namespace MyPooler
