#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/core/Object.h"

namespace platform {

// A weak handle to a scene object or component. It reads null once the target has been
// destroyed, so "does it still exist" is a null check. Copying it allocates nothing.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : line_(target ? target->lifeline() : nullptr) {
        if (line_) line_->Acquire();
    }
    Ref(const Ref& other) : line_(other.line_) {
        if (line_) line_->Acquire();
    }
    Ref(Ref&& other) noexcept : line_(other.line_) { other.line_ = nullptr; }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}
    ~Ref() {
        if (line_) line_->Release();
    }

    Ref& operator=(const Ref& other) {
        if (other.line_) other.line_->Acquire();
        if (line_) line_->Release();
        line_ = other.line_;
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) {
            if (line_) line_->Release();
            line_ = other.line_;
            other.line_ = nullptr;
        }
        return *this;
    }
    Ref& operator=(T* target) { return *this = Ref(target); }
    Ref& operator=(std::nullptr_t) {
        if (line_) line_->Release();
        line_ = nullptr;
        return *this;
    }

    T* get() const { return line_ && line_->target ? static_cast<T*>(line_->target) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    // Set to a target that has since been destroyed (a handle never set is not expired).
    bool expired() const { return line_ && !line_->target; }

    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    Lifeline* line_ = nullptr;
};

}  // namespace platform
