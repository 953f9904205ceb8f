/*
 * Ties a scene object's components, tag and activity to its engine. The static searches and Create
 * go to the current engine, while a live object reports its own changes to the engine it was built
 * with. Activity runs from SetActive through RefreshActivity, which works out the effective state
 * and tells the engine only if that changed. Messages reach this object's own components, not its
 * children.
 */
#include "platform/core/GameObject.h"

#include <ostream>

#include "platform/core/Engine.h"

namespace platform {

GameObject::GameObject(Engine& engine, std::string objectName) : name(std::move(objectName)), engine_(&engine) {
    // The tag's starting text is set by its constructor, which files nothing, so the object is
    // filed here.
    engine_->tagIndex().Assign(*this, tag.str());
}

GameObject::~GameObject() {
    // Components go in reverse order of creation; the transform, first created, goes last.
    while (!components_.empty()) components_.pop_back();
    // Comes after the components, so the object is still filed under its tag while their
    // destructors run.
    engine_->tagIndex().Remove(*this);
}

GameObject::TagField& GameObject::TagField::operator=(std::string_view text) {
    text_.assign(text);
    owner_->engine_->tagIndex().Assign(*owner_, text_);
    return *this;
}

std::ostream& operator<<(std::ostream& os, const GameObject::TagField& t) { return os << t.text_; }

GameObject* GameObject::Create(std::string name) { return Engine::Current()->CreateObject(std::move(name)); }

GameObject* GameObject::Find(std::string_view name) { return Engine::Current()->Find(name); }

GameObject* GameObject::FindWithTag(std::string_view tag) { return Engine::Current()->FindWithTag(tag); }

void GameObject::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) {
    Engine::Current()->FindGameObjectsWithTag(tag, out);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // The back pointer and the ownership are in place before the engine hears of the component; c
    // stays valid because only the owning pointer moves.
    c.gameObject_ = this;
    components_.push_back(std::move(component));
    engine_->OnAttached(c);
}

int GameObject::ChildCount() const { return transform_->childCount(); }

GameObject* GameObject::ChildObject(int index) const { return &transform_->GetChild(index)->gameObject(); }

GameObject* GameObject::ParentObject() const {
    Transform* p = transform_->parent();
    return p ? &p->gameObject() : nullptr;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const Transform* p = transform_->parent();
    // A root counts as having an active parent. Under an inactive parent, SetActive(true) changes
    // activeSelf_ alone: the effective state stays false and no callbacks run.
    const bool parentActive = !p || p->gameObject().activeInHierarchy();
    RefreshActivity(parentActive);
}

void GameObject::RefreshActivity(bool parentActive) {
    const bool now = activeSelf_ && parentActive;
    if (now == activeInHierarchy_) return;
    // Flip the whole subtree's activity first, then run the callbacks on it.
    SetHierarchyFlag(parentActive);
    if (now)
        engine_->OnHierarchyActivated(*this);
    else
        engine_->OnHierarchyDeactivated(*this);
}

void GameObject::SetHierarchyFlag(bool parentActive) {
    activeInHierarchy_ = activeSelf_ && parentActive;
    // Each child combines this result with its own flag, so one switched off itself stays inactive
    // when its parent comes back.
    for (Transform* child : transform_->children_) child->gameObject().SetHierarchyFlag(activeInHierarchy_);
}

int GameObject::SendMessage(std::string_view messageName, const MessageArg& arg) {
    // Resolved once for every component, not once per component; a table numbers its names
    // when it is first built, so they are built first.
    for (const auto& c : components_) c->GetMessageTable();
    return SendMessage(MessageName::Known(messageName), arg);
}

int GameObject::SendMessage(const MessageName& messageName, const MessageArg& arg) {
    int received = 0;
    // Indexed, with the size read on each pass, because a called operation may add components and
    // move the vector's storage.
    for (size_t i = 0; i < components_.size(); ++i)
        if (components_[i]->CallByName(messageName, arg)) ++received;
    return received;
}

}  // namespace platform
