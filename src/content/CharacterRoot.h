#pragma once

#include "platform/anim/AnimatorController.h"

namespace platform {
class Animator;
class AudioSource;
class GameObject;
class NavMeshAgent;
}  // namespace platform

namespace content {

// What every walking character's root carries, in this order: the trigger capsule that encloses
// the body, the navigation agent, the animator and two spatial audio sources (the voice, then
// the weapon). Suspects and officers build their roots from it.
class CharacterRoot {
public:
    float triggerRadius = 0.4f;
    float triggerHeight = 1.8f;
    float agentSpeed = 1.5f;
    float agentRadius = 0.3f;
    float agentHeight = 1.8f;
    float agentAngularSpeed = 360.0f;
    float agentAcceleration = 8.0f;   // the agent's own default unless a prefab sets it
    float soundDistance = 20.0f;
    platform::AnimatorControllerPtr controller;

    struct Built {
        platform::NavMeshAgent* agent = nullptr;
        platform::Animator* anim = nullptr;
        platform::AudioSource* voice = nullptr;
        platform::AudioSource* weapon = nullptr;
    };
    Built AddTo(platform::GameObject& root) const;
};

}  // namespace content
