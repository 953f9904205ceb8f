#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EngineService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneRegistry.h"
#include "platform/core/Scheduler.h"
#include "platform/core/TagIndex.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace platform {

// The engine instance: owns the scene's objects, the clock, the scheduler, the services and
// the shared records, and runs the frame. Exactly one is current at a time; game code reaches
// it through the static helpers (Time, GameObject::Find, Instantiate, Destroy).
//
// The frame (Step):
//   1. input   2. time   3. Start of newly active components   4. physics and trigger events
//   5. Update   6. due delayed calls and sequences   7. animation   8. navigation
//   9. LateUpdate   10. destroys, then a pending scene load, then drawing
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current() { return current_; }

    // Objects
    GameObject* CreateObject(std::string name = "GameObject");
    void Destroy(GameObject* object, float delay = 0.0f);
    void Destroy(Component* component);
    void DontDestroyOnLoad(GameObject* object);
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    size_t objectCount() const { return objects_.size(); }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // The frame
    void Step(float realDeltaTime);
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    Scheduler& scheduler() { return scheduler_; }

    // Scenes
    SceneRegistry& scenes() { return scenes_; }
    // Builds a scene at once (the first scene of a run); false with a message on bad assets.
    bool LoadSceneNow(int buildIndex, std::string& error);
    // Switches scenes at the end of this frame.
    void LoadScene(int buildIndex);
    int activeSceneIndex() const { return activeScene_; }

    // Services: one per slot (each service class names its slot), found by type, their hooks
    // run in slot order. All but the window's drawing services exist from the engine's start.
    template <class T>
    T* Service() const {
        static_assert(std::is_base_of_v<EngineService, T>);
        return static_cast<T*>(slots_[static_cast<size_t>(T::kSlot)].get());
    }
    // Puts a service in its empty slot (the window's drawing services arrive this way). A slot
    // keeps its service for the engine's life: one for a filled slot is refused (null).
    template <class T>
    T* Install(std::unique_ptr<T> service) {
        static_assert(std::is_base_of_v<EngineService, T>);
        std::unique_ptr<EngineService>& slot = slots_[static_cast<size_t>(T::kSlot)];
        if (slot || !service) return nullptr;
        T* raw = service.get();
        slot = std::move(service);
        OrderServices();
        return raw;
    }
    // Every service, in the order their hooks run.
    const std::vector<EngineService*>& services() const { return services_; }
    // A service beyond the engine's own (the game's, a test's probe): its hooks run after those
    // of the slots, in the order such services were added.
    template <class T>
    T* AddService(std::unique_ptr<T> service) {
        static_assert(std::is_base_of_v<EngineService, T>);
        T* raw = service.get();
        if (!raw) return nullptr;
        added_.push_back(std::move(service));
        OrderServices();
        return raw;
    }

    // Shared data records that live for the whole run, whatever scene is loaded.
    template <class T>
    T& Record() {
        auto& slot = records_[&typeid(T)];
        if (!slot) slot = std::make_unique<RecordHolder<T>>();
        return static_cast<RecordHolder<T>*>(slot.get())->value;
    }

    // A run that should end: the window closed, or a scene failed to load.
    void Quit() { quitRequested_ = true; }
    // A run that cannot go on (a scene that failed to load, a script that cannot play): it ends
    // after this frame with the line on stderr and a failed status.
    void Fail(std::string error) {
        if (fatalError_.empty()) fatalError_ = std::move(error);
        quitRequested_ = true;
    }
    bool quitRequested() const { return quitRequested_; }
    const std::string& fatalError() const { return fatalError_; }

    // Engine internals used by objects and components.
    void BeginActivationBatch() { ++batchDepth_; }
    void EndActivationBatch();
    void OnAttached(Component& component);
    void OnHierarchyActivated(GameObject& object);
    void OnHierarchyDeactivated(GameObject& object);
    void OnComponentEnabledChanged(Component& component);
    TagIndex& tagIndex() { return tags_; }

private:
    struct RecordBase {
        virtual ~RecordBase() = default;
    };
    template <class T>
    struct RecordHolder : RecordBase {
        T value{};
    };
    struct UpdateEntry {
        Component* component;
        int order;
        uint64_t creation;
    };
    struct DelayedDestroy {
        Ref<GameObject> object;
        double when;
    };

    void CreateServices();
    void OrderServices();
    void Activate(Component& c);
    void Deactivate(Component& c);
    void RunStarts();
    void MergePending();
    void EndOfFrame();
    void ProcessDestroys();
    void MarkDestroying(GameObject& object);
    void RunDestroyCallbacks(GameObject& object);
    void FreeObject(GameObject* object);
    void CompactLists();
    void SwitchScene(int buildIndex);
    bool BuildScene(int buildIndex, std::string& error);
    void DestroyAllObjects();

    static Engine* current_;
    Engine* previous_ = nullptr;

    TimeState time_;
    Scheduler scheduler_;
    SceneRegistry scenes_;
    TagIndex tags_;  // before the objects, which leave it as they go
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::array<std::unique_ptr<EngineService>, kServiceSlotCount> slots_;
    std::vector<std::unique_ptr<EngineService>> added_;
    std::vector<EngineService*> services_;  // the filled slots in slot order, then the added ones
    std::unordered_map<const std::type_info*, std::unique_ptr<RecordBase>> records_;

    std::vector<UpdateEntry> updateList_;
    std::vector<UpdateEntry> pending_;
    std::vector<UpdateEntry> mergeScratch_;
    std::vector<Component*> startQueue_;
    std::vector<Component*> startScratch_;
    std::vector<Component*> batch_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<GameObject*> destroyScratch_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<Component*> componentDestroyScratch_;
    std::vector<DelayedDestroy> delayedDestroys_;
    bool listDirty_ = false;
    int batchDepth_ = 0;
    uint64_t creationCounter_ = 0;
    int activeScene_ = -1;
    int pendingScene_ = -1;
    bool quitRequested_ = false;
    std::string fatalError_;
};

// Holds activation of new objects back until a tree is complete, so that every component has
// its values before Awake runs (prefabs and scene builders use it).
class ActivationBatch {
public:
    explicit ActivationBatch(Engine& engine) : engine_(engine) { engine_.BeginActivationBatch(); }
    ~ActivationBatch() { engine_.EndActivationBatch(); }
    ActivationBatch(const ActivationBatch&) = delete;
    ActivationBatch& operator=(const ActivationBatch&) = delete;

private:
    Engine& engine_;
};

// Destroys an object (with its children) or a component at the end of the frame,
// or after delay game seconds.
void Destroy(GameObject* object, float delay = 0.0f);
void Destroy(Component* component);
// Marks a root object to survive scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace platform
