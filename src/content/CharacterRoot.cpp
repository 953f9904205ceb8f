/*
 * Adds a walking character's shared components to an existing root and returns pointers to the
 * ones callers still have to wire up. The values come from this object's fields, so they must be
 * set before AddTo is called; the trigger capsule is left out of the result.
 */
#include "content/CharacterRoot.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/CapsuleCollider.h"

namespace content {

CharacterRoot::Built CharacterRoot::AddTo(platform::GameObject& root) const {
    Built built;
    auto* capsule = root.AddComponent<platform::CapsuleCollider>();
    capsule->isTrigger = true;
    capsule->radius = triggerRadius;
    capsule->height = triggerHeight;
    // Half the height up, so the capsule starts at the feet: 1.8 high is centred at 0.9.
    capsule->center = {0.0f, triggerHeight * 0.5f, 0.0f};
    built.agent = root.AddComponent<platform::NavMeshAgent>();
    built.agent->speed = agentSpeed;
    built.agent->radius = agentRadius;
    built.agent->height = agentHeight;
    built.agent->angularSpeed = agentAngularSpeed;
    built.agent->acceleration = agentAcceleration;
    built.anim = root.AddComponent<platform::Animator>();
    built.anim->SetController(controller);
    auto source = [&] {
        auto* s = root.AddComponent<platform::AudioSource>();
        s->playOnAwake = false;
        s->spatialBlend = 1.0f;
        s->maxDistance = soundDistance;
        return s;
    };
    built.voice = source();
    built.weapon = source();
    return built;
}

}  // namespace content
