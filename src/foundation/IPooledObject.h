#pragma once

namespace MyPooler {

// What a pooled behaviour offers its pooler. A component takes this on beside Component
// (class Effect : public platform::Component, public IPooledObject) and is found on a clone
// with GetComponent<IPooledObject>().
class IPooledObject {
public:
    virtual ~IPooledObject() = default;

    // The clone has just been handed out.
    virtual void OnRequestedFromPool() = 0;
    // Asks the clone to go back to its pool.
    virtual void DiscardToPool() = 0;
};

}  // namespace MyPooler
