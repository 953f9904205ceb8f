#pragma once

#include <cstdint>

namespace platform {

class Object;

// The shared cell behind weak references: it outlives its object while handles remain,
// and reads null once the object has been destroyed.
struct Lifeline {
    Object* target = nullptr;
    uint32_t refs = 0;

    void Acquire() { ++refs; }
    // Out of line: the last release frees the cell.
    void Release();
};

// Base of everything a weak reference can name: scene objects and their components.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t GetInstanceID() const { return instanceId_; }
    Lifeline* lifeline() const { return lifeline_; }

private:
    Lifeline* lifeline_;
    uint64_t instanceId_;
};

}  // namespace platform
