/*
 * Hands a dead character's pose to its ragdoll: the bones are paired by position in the two lists
 * and copied before the ragdoll is switched on.
 */
#include "suspects/RagdollBones.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

void RagdollBones::Release(const std::vector<platform::Ref<platform::Transform>>& bones, const RagdollBones* ragdollSet,
                           platform::GameObject* ragdoll, platform::Transform* holder) {
    if (ragdollSet) {
        const size_t n = std::min(bones.size(), ragdollSet->ragdollBones.size());
        for (size_t i = 0; i < n; ++i) {
            platform::Transform* from = bones[i].get();
            platform::Transform* to = ragdollSet->ragdollBones[i].get();
            // A bone missing on either side is skipped without shifting the pairs after it.
            if (!from || !to) continue;
            to->SetPosition(from->position());
            to->SetRotation(from->rotation());
        }
    }
    if (ragdoll) {
        ragdoll->SetActive(true);
        ragdoll->transform().SetParent(holder, true);
    }
}
