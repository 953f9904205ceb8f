/*
 * Clones a template: the three entry points choose parent and pose and hand them to one builder,
 * which creates the root, places it, fills it in and applies the active state.
 */
#include "platform/core/Prefab.h"

#include "platform/core/Engine.h"

namespace platform {

namespace {
GameObject* Build(const Prefab& prefab, Transform* parent, bool worldPose, Vector3 position, Quaternion rotation) {
    Engine& engine = *Engine::Current();
    // Components see their values before Awake runs: activation waits until the tree is built.
    ActivationBatch batch(engine);
    GameObject* root = engine.CreateObject(prefab.name);
    // Parenting comes before the pose, since the pose set below is either in world space or
    // relative to this parent.
    if (parent) root->transform().SetParent(parent, false);
    if (worldPose) {
        root->transform().SetPositionAndRotation(position, rotation);
    } else {
        root->transform().localPosition = position;
        root->transform().localRotation = rotation;
    }
    if (prefab.build) prefab.build(*root);
    // Still inside the batch, so an inactive template's root is already inactive when the batch
    // ends at return.
    if (!prefab.active) root->SetActive(false);
    return root;
}
}  // namespace

GameObject* Instantiate(const Prefab& prefab) {
    return Build(prefab, nullptr, true, prefab.position, prefab.rotation);
}

GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
    return Build(prefab, parent, true, position, rotation);
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    return Build(prefab, parent, false, prefab.position, prefab.rotation);
}

}  // namespace platform
