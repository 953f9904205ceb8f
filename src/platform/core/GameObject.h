#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/MessageTable.h"
#include "platform/core/Object.h"

namespace platform {

class Component;
class Engine;
class Transform;

// A scene object: a name, a tag, a layer, an active flag, a transform and components.
// Objects are owned by the engine; create them with GameObject::Create or Instantiate and
// remove them with Destroy, which takes effect at the end of the frame.
class GameObject : public Object {
public:
    // The object's tag. It reads as a string; assigning it files the object under the new tag
    // in the engine's tag index, which searches by tag read instead of every object.
    class TagField {
    public:
        TagField(GameObject* owner, std::string_view text) : text_(text), owner_(owner) {}
        TagField(const TagField&) = delete;
        TagField& operator=(const TagField& other) { return *this = std::string_view(other.text_); }
        TagField& operator=(std::string_view text);
        TagField& operator=(const std::string& text) { return *this = std::string_view(text); }
        TagField& operator=(const char* text) { return *this = std::string_view(text); }

        operator const std::string&() const { return text_; }
        operator std::string_view() const { return text_; }
        const std::string& str() const { return text_; }
        bool empty() const { return text_.empty(); }
        size_t size() const { return text_.size(); }
        const char* c_str() const { return text_.c_str(); }

        friend bool operator==(const TagField& a, std::string_view b) { return a.text_ == b; }
        friend bool operator==(const TagField& a, const TagField& b) { return a.text_ == b.text_; }
        friend std::ostream& operator<<(std::ostream& os, const TagField& t);

    private:
        std::string text_;
        GameObject* owner_;
    };

    std::string name;
    TagField tag{this, "Untagged"};
    int layer = 0;  // 0 to 31

    // A new active object at the origin of the current engine's scene.
    static GameObject* Create(std::string name = "GameObject");
    // Searches over active objects of the current engine.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out);

    ~GameObject() override;

    Transform& transform() const { return *transform_; }
    Engine& engine() const { return *engine_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag.str() == t; }
    bool isDestroying() const { return destroying_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    // Depth first from this object; inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the named operation on every component of this object that has one.
    // Returns how many received it.
    int SendMessage(std::string_view name, const MessageArg& arg = MessageArg::None());
    int SendMessage(const MessageName& name, const MessageArg& arg = MessageArg::None());

private:
    friend class Engine;
    friend class TagIndex;
    friend class Transform;

    static constexpr uint32_t kNoTagGroup = UINT32_MAX;

    GameObject(Engine& engine, std::string name);
    void Attach(std::unique_ptr<Component> component);
    void RefreshActivity(bool parentActive);
    void SetHierarchyFlag(bool parentActive);
    int ChildCount() const;
    GameObject* ChildObject(int index) const;
    GameObject* ParentObject() const;

    Engine* engine_;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    bool survivesSceneLoad_ = false;
    size_t registryIndex_ = 0;
    uint32_t tagGroup_ = kNoTagGroup;  // where the tag index files this object
    uint32_t tagSlot_ = 0;
};

}  // namespace platform

template <class T>
T* platform::GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (int i = 0; i < ChildCount(); ++i)
        if (T* t = ChildObject(i)->template GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void platform::GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents<T>(out);
    for (int i = 0; i < ChildCount(); ++i)
        ChildObject(i)->template GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* platform::GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->ParentObject())
        if (T* c = o->template GetComponent<T>()) return c;
    return nullptr;
}

#include "platform/core/Component.h"
