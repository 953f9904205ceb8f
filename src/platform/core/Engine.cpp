/*
 * Owns the objects, components and services of a running game and drives them through each frame.
 * Attaching or activating a component runs its Awake and OnEnable, then queues it for Start and
 * for the sorted update list; Step works through those queues in fixed phases. Destroying only
 * sets flags and queues: the callbacks, list clean-up and freeing happen together in
 * ProcessDestroys, at the end of a frame, on a scene change or at shutdown. Raw component pointers
 * sit in several lists, so CompactLists must drop doomed ones before anything is freed.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Animation.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/input/InputService.h"
#include "platform/nav/Navigation.h"
#include "platform/packages/AdvertisingService.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderRegistry.h"
#include "platform/ui/UISystem.h"

namespace platform {

Engine* Engine::current_ = nullptr;

Engine::Engine() : previous_(current_) {
    current_ = this;
    updateList_.reserve(1024);
    pending_.reserve(1024);
    mergeScratch_.reserve(1024);
    startQueue_.reserve(256);
    startScratch_.reserve(256);
    destroyQueue_.reserve(64);
    destroyScratch_.reserve(64);
    componentDestroyQueue_.reserve(64);
    componentDestroyScratch_.reserve(64);
    CreateServices();
}

Engine::~Engine() {
    // Objects go while the services still exist, as their OnDisable and OnDestroy callbacks may
    // still use them.
    DestroyAllObjects();
    // The last made go first: a service may lean on those before it, never on those after.
    services_.clear();
    while (!added_.empty()) added_.pop_back();
    for (size_t i = slots_.size(); i-- > 0;) slots_[i].reset();
    current_ = previous_;
}

// ---- services ----

void Engine::CreateServices() {
    // In slot order, so a service starting up finds the ones before it (the UI its input).
    services_.reserve(kServiceSlotCount + 4);
    Install(std::make_unique<InputService>());
    Install(std::make_unique<UISystem>(*this));
    Install(std::make_unique<AdvertisingService>(*this));
    Install(std::make_unique<PhysicsWorld>());
    Install(std::make_unique<Animation>());
    Install(std::make_unique<Navigation>());
    Install(std::make_unique<RenderRegistry>());
    Install(std::make_unique<AudioSystem>());
}

void Engine::OrderServices() {
    services_.clear();
    for (const auto& slot : slots_)
        if (slot) services_.push_back(slot.get());
    for (const auto& service : added_) services_.push_back(service.get());
}

// Marks every tree before queueing, so a Destroy called from one object's callback on another
// finds it already marked and returns.
void Engine::DestroyAllObjects() {
    for (const auto& o : objects_)
        if (!o->transform().parent()) MarkDestroying(*o);
    for (const auto& o : objects_)
        if (!o->transform().parent()) destroyQueue_.push_back(o.get());
    ProcessDestroys();
}

// ---- objects ----

GameObject* Engine::CreateObject(std::string name) {
    auto object = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject* raw = object.get();
    // The index equals the object's place in objects_; FreeObject relies on it and keeps it true
    // when it moves an object.
    raw->registryIndex_ = objects_.size();
    objects_.push_back(std::move(object));
    auto transform = std::make_unique<Transform>();
    transform->isTransform_ = true;
    raw->transform_ = transform.get();
    raw->Attach(std::move(transform));
    return raw;
}

// Flags the whole subtree at once, so Find skips it and a later Destroy on any part of it does
// nothing, though the memory stays until ProcessDestroys.
void Engine::MarkDestroying(GameObject& object) {
    object.destroying_ = true;
    for (const auto& c : object.components_) c->destroying_ = true;
    for (Transform* child : object.transform_->children_) MarkDestroying(child->gameObject());
}

void Engine::Destroy(GameObject* object, float delay) {
    if (!object || object->destroying_) return;
    // The wait is measured in scaled game time: a delay of 2 asked for at time 10 falls due at 12.
    // A zero, negative or non-finite delay queues the object now.
    if (delay > 0.0f && std::isfinite(delay)) {
        delayedDestroys_.push_back({Ref<GameObject>(object), time_.time + delay});
        return;
    }
    MarkDestroying(*object);
    destroyQueue_.push_back(object);
    listDirty_ = true;
}

void Engine::Destroy(Component* component) {
    if (!component || component->destroying_) return;
    if (component->isTransform_) {
        Log::Debug("a transform cannot be destroyed on its own; destroy its object");
        return;
    }
    component->destroying_ = true;
    componentDestroyQueue_.push_back(component);
    listDirty_ = true;
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    Transform* root = object->transform().root();
    root->gameObject().survivesSceneLoad_ = true;
}

GameObject* Engine::Find(std::string_view name) const {
    for (const auto& o : objects_)
        if (o->activeInHierarchy_ && !o->destroying_ && o->name == name) return o.get();
    return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    const std::vector<GameObject*>* group = tags_.Find(tag);
    if (!group) return nullptr;
    // The first in registry order, as a walk over every object would meet it.
    GameObject* first = nullptr;
    // Registry order may differ from creation order once an object has been freed, because
    // FreeObject fills the gap with the last one.
    for (GameObject* o : *group)
        if (o->activeInHierarchy_ && !o->destroying_ && (!first || o->registryIndex_ < first->registryIndex_)) first = o;
    return first;
}

void Engine::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    const std::vector<GameObject*>* group = tags_.Find(tag);
    if (!group) return;
    const size_t from = out.size();
    for (GameObject* o : *group)
        if (o->activeInHierarchy_ && !o->destroying_) out.push_back(o);
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(from), out.end(),
              [](const GameObject* a, const GameObject* b) { return a->registryIndex_ < b->registryIndex_; });
}

// ---- lifecycle ----

void Engine::OnAttached(Component& c) {
    c.creationOrder_ = ++creationCounter_;
    if (c.isTransform_) return;
    c.updateOrder_ = c.UpdateOrder();
    if (!c.gameObject_->activeInHierarchy_) return;  // Awake waits for the first activation
    // While a batch is open, as during a scene build, Awake waits, so it can find objects made
    // later in the same build.
    if (batchDepth_ > 0) {
        batch_.push_back(&c);
        return;
    }
    Activate(c);
}

void Engine::EndActivationBatch() {
    if (--batchDepth_ > 0) return;
    // Components activated by these calls join the list and run at once.
    for (size_t i = 0; i < batch_.size(); ++i) {
        Component* c = batch_[i];
        // Tested again because the object may have been deactivated since it was queued; its
        // components then wait for the next activation.
        if (c->gameObject_->activeInHierarchy_) Activate(*c);
    }
    batch_.clear();
}

// A second call does nothing more while the component stays enabled, as each step has its own
// flag. Awake runs even for a disabled component; OnEnable needs the component enabled and its
// object active, tested after Awake since Awake may change either.
void Engine::Activate(Component& c) {
    if (c.isTransform_ || c.destroying_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    if (!c.enabled_ || !c.gameObject_->activeInHierarchy_ || c.enabledCalled_) return;
    c.enabledCalled_ = true;
    c.OnEnable();
    if (!c.enabledCalled_) return;  // disabled itself in OnEnable
    // A component switched off and on within a frame still has its list entry, so listed_ keeps it
    // from being added twice and updated twice.
    if (!c.listed_) {
        c.listed_ = true;
        pending_.push_back({&c, c.updateOrder_, c.creationOrder_});
    }
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.push_back(&c);
    }
}

void Engine::Deactivate(Component& c) {
    if (!c.enabledCalled_) return;
    // Cleared before OnDisable, so a nested call returns at once and OnDisable runs once per
    // OnEnable. The list entry stays until CompactLists.
    c.enabledCalled_ = false;
    listDirty_ = true;
    c.OnDisable();
}

void Engine::OnHierarchyActivated(GameObject& object) {
    if (!object.activeInHierarchy_) return;
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.isTransform_) continue;
        if (batchDepth_ > 0)
            batch_.push_back(&c);
        else
            Activate(c);
    }
    for (size_t i = 0; i < object.transform_->children_.size(); ++i) {
        GameObject& child = object.transform_->children_[i]->gameObject();
        if (child.activeInHierarchy_) OnHierarchyActivated(child);
    }
}

void Engine::OnHierarchyDeactivated(GameObject& object) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.isTransform_) continue;
        Deactivate(c);
        scheduler_.StopAllOf(c);  // sequences end for good with their object's activity
    }
    for (size_t i = 0; i < object.transform_->children_.size(); ++i)
        OnHierarchyDeactivated(object.transform_->children_[i]->gameObject());
}

void Engine::OnComponentEnabledChanged(Component& c) {
    if (!c.gameObject_->activeInHierarchy_ || c.isTransform_) return;
    if (c.enabled_) {
        if (batchDepth_ > 0)
            batch_.push_back(&c);
        else
            Activate(c);
    } else {
        Deactivate(c);
    }
}

// ---- the frame ----

void Engine::Step(float realDeltaTime) {
    Engine* const outer = current_;
    current_ = this;

    // 1. input
    for (size_t i = 0; i < services_.size(); ++i) services_[i]->OnInput();

    // 2. time
    const float real = std::isfinite(realDeltaTime) && realDeltaTime > 0.0f ? realDeltaTime : 0.0f;
    ++time_.frameCount;
    time_.unscaledDeltaTime = real;
    time_.unscaledTime += real;
    // The frame is capped first and then scaled: a 0.5 s frame with a maximum of 0.1 and a scale
    // of 0.5 gives 0.05, while unscaledTime still moves on by 0.5. A scale of 0 makes dt 0, which
    // skips physics, the scheduler, animation and navigation but not Update.
    time_.deltaTime = std::min(real, time_.maximumDeltaTime) * time_.timeScale;
    time_.time += time_.deltaTime;
    scheduler_.SetClock(time_.time, time_.frameCount);
    const float dt = time_.deltaTime;

    // 3. Start
    RunStarts();

    // 4. physics
    if (dt > 0.0f)
        for (size_t i = 0; i < services_.size(); ++i) services_[i]->OnPhysics(dt);

    // 5. Update
    MergePending();
    // Components activated from here on wait in pending_ until the next frame's merge. One
    // activated by physics is already in the list, but its started_ is still false, so it gets its
    // first Update after the next RunStarts.
    for (size_t i = 0; i < updateList_.size(); ++i) {
        Component* c = updateList_[i].component;
        if (c->enabledCalled_ && c->started_ && !c->noUpdate_) c->Update();
    }

    // 6. delayed calls and sequences
    if (dt > 0.0f) scheduler_.Run();

    // 7. animation, 8. navigation
    if (dt > 0.0f) {
        for (size_t i = 0; i < services_.size(); ++i) services_[i]->OnAnimation(dt);
        for (size_t i = 0; i < services_.size(); ++i) services_[i]->OnNavigation(dt);
    }

    // 9. LateUpdate
    for (size_t i = 0; i < updateList_.size(); ++i) {
        Component* c = updateList_[i].component;
        if (c->enabledCalled_ && c->started_ && !c->noLateUpdate_) c->LateUpdate();
    }

    // 10. end of frame
    EndOfFrame();
    current_ = outer;
}

void Engine::RunStarts() {
    // Starts may activate further components; they start in this same pass.
    while (!startQueue_.empty()) {
        // Swapping gives this pass its own list, so a Start that activates others fills the empty
        // queue without disturbing the loop.
        startScratch_.swap(startQueue_);
        startQueue_.clear();
        for (size_t i = 0; i < startScratch_.size(); ++i) {
            Component* c = startScratch_[i];
            c->startQueued_ = false;
            // A component disabled before its Start is passed over; with startQueued_ cleared,
            // Activate can queue it again.
            if (c->started_ || !c->enabledCalled_) continue;
            c->started_ = true;
            c->Start();
        }
        startScratch_.clear();
    }
}

void Engine::MergePending() {
    if (pending_.empty()) return;
    const auto before = [](const UpdateEntry& a, const UpdateEntry& b) {
        return a.order != b.order ? a.order < b.order : a.creation < b.creation;
    };
    std::sort(pending_.begin(), pending_.end(), before);
    mergeScratch_.clear();
    // The update list is already sorted, so only the newcomers need sorting before the merge. An
    // entry with order -1 and creation 7 goes before one with order 0 and creation 3.
    std::merge(updateList_.begin(), updateList_.end(), pending_.begin(), pending_.end(),
               std::back_inserter(mergeScratch_), before);
    updateList_.swap(mergeScratch_);
    pending_.clear();
}

void Engine::EndOfFrame() {
    if (!delayedDestroys_.empty()) {
        for (size_t i = 0; i < delayedDestroys_.size();) {
            if (time_.time >= delayedDestroys_[i].when) {
                GameObject* o = delayedDestroys_[i].object.get();
                // The last entry fills the gap and i stays put, so the moved entry is tested next.
                // Destroy accepts null, for an object that is already gone.
                delayedDestroys_[i] = std::move(delayedDestroys_.back());
                delayedDestroys_.pop_back();
                Destroy(o);
            } else {
                ++i;
            }
        }
    }
    ProcessDestroys();
    if (pendingScene_ >= 0) {
        const int index = pendingScene_;
        // Cleared before switching, so a LoadScene called while the new scene starts up is kept
        // for the end of the next frame.
        pendingScene_ = -1;
        SwitchScene(index);
    }
    for (size_t i = 0; i < services_.size(); ++i) services_[i]->OnPresent();
}

// Runs down the tree from parent to children, OnDisable before OnDestroy. A component that never
// had its Awake gets no OnDestroy.
void Engine::RunDestroyCallbacks(GameObject& object) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.isTransform_) continue;
        Deactivate(c);
        scheduler_.StopAllOf(c);
        if (c.awoken_) c.OnDestroy();
    }
    for (size_t i = 0; i < object.transform_->children_.size(); ++i)
        RunDestroyCallbacks(object.transform_->children_[i]->gameObject());
}

void Engine::ProcessDestroys() {
    if (destroyQueue_.empty() && componentDestroyQueue_.empty()) {
        if (listDirty_) CompactLists();
        return;
    }
    // Callbacks first, for everything queued, including what they queue in turn.
    destroyScratch_.clear();
    componentDestroyScratch_.clear();
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        const size_t objectsFrom = destroyScratch_.size();
        const size_t componentsFrom = componentDestroyScratch_.size();
        // Each round moves the queues to scratch and runs callbacks for the new part only, so
        // whatever a callback queues gets its turn in the next round. Nothing queued is freed yet,
        // so callbacks can still reach other doomed objects.
        destroyScratch_.insert(destroyScratch_.end(), destroyQueue_.begin(), destroyQueue_.end());
        componentDestroyScratch_.insert(componentDestroyScratch_.end(), componentDestroyQueue_.begin(),
                                        componentDestroyQueue_.end());
        destroyQueue_.clear();
        componentDestroyQueue_.clear();
        for (size_t i = componentsFrom; i < componentDestroyScratch_.size(); ++i) {
            Component& c = *componentDestroyScratch_[i];
            Deactivate(c);
            scheduler_.StopAllOf(c);
            if (c.awoken_) c.OnDestroy();
        }
        for (size_t i = objectsFrom; i < destroyScratch_.size(); ++i) RunDestroyCallbacks(*destroyScratch_[i]);
    }
    // Must come before freeing: the lists hold raw pointers that would dangle.
    CompactLists();
    // Then free. A component whose object is also going is freed with the object.
    for (Component* c : componentDestroyScratch_) {
        GameObject& owner = *c->gameObject_;
        if (owner.destroying_) continue;
        auto& list = owner.components_;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].get() == c) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
    }
    componentDestroyScratch_.clear();
    // Free only the tops of the doomed trees: each takes its children with it. The tops are
    // picked before anything is freed, as a queued child may sit under a queued parent.
    size_t tops = 0;
    for (size_t i = 0; i < destroyScratch_.size(); ++i) {
        GameObject* o = destroyScratch_[i];
        const Transform* parent = o->transform().parent();
        // With a parent and its child both queued, only the parent is kept, since FreeObject frees
        // the child with it. Kept tops are packed at the front of the same vector.
        if (parent && parent->gameObject().destroying_) continue;
        if (std::find(destroyScratch_.begin(), destroyScratch_.begin() + static_cast<std::ptrdiff_t>(tops), o) !=
            destroyScratch_.begin() + static_cast<std::ptrdiff_t>(tops))
            continue;  // queued twice
        destroyScratch_[tops++] = o;
    }
    for (size_t i = 0; i < tops; ++i) FreeObject(destroyScratch_[i]);
    destroyScratch_.clear();
}

// Removes doomed and inactive entries in place, keeping the sort order that MergePending needs.
// Clearing listed_ lets Activate add a component again later.
void Engine::CompactLists() {
    listDirty_ = false;
    const auto gone = [](Component* c) { return c->destroying_ || !c->enabledCalled_; };
    size_t w = 0;
    for (size_t r = 0; r < updateList_.size(); ++r) {
        Component* c = updateList_[r].component;
        if (gone(c)) {
            c->listed_ = false;
            continue;
        }
        updateList_[w++] = updateList_[r];
    }
    updateList_.resize(w);
    w = 0;
    for (size_t r = 0; r < pending_.size(); ++r) {
        Component* c = pending_[r].component;
        if (gone(c)) {
            c->listed_ = false;
            continue;
        }
        pending_[w++] = pending_[r];
    }
    pending_.resize(w);
    w = 0;
    for (size_t r = 0; r < startQueue_.size(); ++r) {
        Component* c = startQueue_[r];
        if (c->destroying_) continue;
        startQueue_[w++] = c;
    }
    startQueue_.resize(w);
    w = 0;
    for (size_t r = 0; r < batch_.size(); ++r) {
        Component* c = batch_[r];
        if (c->destroying_) continue;
        batch_[w++] = c;
    }
    batch_.resize(w);
}

// Frees the children from the last to the first; each unlinks itself from its parent, which is
// what ends the loop.
void Engine::FreeObject(GameObject* object) {
    Transform& t = object->transform();
    while (!t.children_.empty()) FreeObject(&t.children_.back()->gameObject());
    if (Transform* parent = t.parent_) {
        auto& siblings = parent->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), &t));
        t.parent_ = nullptr;
    }
    const size_t index = object->registryIndex_;
    std::unique_ptr<GameObject> owned = std::move(objects_[index]);
    // Fills the hole with the last object instead of shifting: freeing index 1 of five moves index
    // 4 to 1 and renumbers it. The object is released only after the registry is consistent again.
    if (index + 1 != objects_.size()) {
        objects_[index] = std::move(objects_.back());
        objects_[index]->registryIndex_ = index;
    }
    objects_.pop_back();
    owned.reset();
}

// ---- scenes ----

bool Engine::BuildScene(int buildIndex, std::string& error) {
    const SceneRegistry::Scene* scene = scenes_.Find(buildIndex);
    if (!scene) {
        error = "no scene is registered under build index " + std::to_string(buildIndex);
        return false;
    }
    activeScene_ = buildIndex;
    bool ok = true;
    scenes_.BeginLoad(scene->name);
    {
        // The scope ends before the result is looked at, so the components built are activated
        // first, and services get OnSceneLoaded with those Awake and OnEnable calls done.
        ActivationBatch batch(*this);
        if (scene->build) ok = scene->build(*this, error);
    }
    if (!ok) return false;
    scenes_.Report(SceneLoadProgress::Stage::Bake);
    for (size_t i = 0; i < services_.size(); ++i) services_[i]->OnSceneLoaded(buildIndex);
    scenes_.Report(SceneLoadProgress::Stage::Done);
    return true;
}

bool Engine::LoadSceneNow(int buildIndex, std::string& error) {
    Engine* const outer = current_;
    current_ = this;
    if (activeScene_ >= 0) {
        for (size_t i = 0; i < services_.size(); ++i) services_[i]->OnSceneUnloading();
        // Only roots are examined, as DontDestroyOnLoad marks the root and so keeps the whole
        // tree.
        for (const auto& o : objects_)
            if (!o->transform().parent() && !o->survivesSceneLoad_ && !o->destroying_) {
                MarkDestroying(*o);
                destroyQueue_.push_back(o.get());
            }
        ProcessDestroys();
    }
    const bool ok = BuildScene(buildIndex, error);
    current_ = outer;
    return ok;
}

// Only notes the request; the switch comes in EndOfFrame, and a second call in the same frame
// replaces the first.
void Engine::LoadScene(int buildIndex) { pendingScene_ = buildIndex; }

void Engine::SwitchScene(int buildIndex) {
    std::string error;
    // The old scene has already been torn down when a build fails, so the engine records the error
    // and asks to quit.
    if (!LoadSceneNow(buildIndex, error)) {
        fatalError_ = error;
        Log::Error(error);
        quitRequested_ = true;
    }
}

// ---- free functions ----

void Destroy(GameObject* object, float delay) {
    if (object) object->engine().Destroy(object, delay);
}

void Destroy(Component* component) {
    if (component) component->gameObject().engine().Destroy(component);
}

void DontDestroyOnLoad(GameObject* object) {
    if (object) object->engine().DontDestroyOnLoad(object);
}

}  // namespace platform
