#pragma once

// A headless door beside the player rig, with values picked so that a step of 1/64 s sums
// exactly: the frames a swing takes are known. Built by hand, not from the door prefab, so the
// cases pin their own durations.

#include <string>

#include "interaction/DoorMain.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "support/PlayerRig.h"

namespace door_test {

using namespace platform;
using player_test::kExactDt;

// A component that runs what it is handed and does nothing else: the AI's or squad's stand-in.
class Runner final : public Component {};

struct DoorRig {
    player_test::Rig rig;
    GameObject* root = nullptr;
    GameObject* leaf = nullptr;
    DoorMain* door = nullptr;
    Camera* camera = nullptr;

    explicit DoorRig(Vector3 position = {0.0f, 0.0f, 3.0f}, float yaw = 0.0f, DoorAxis axis = DoorAxis::z) {
        camera = rig.player->worldCamera->gameObject().AddComponent<Camera>();
        rig.player->worldCamera->gameObject().tag = "MainCamera";
        root = GameObject::Create("door");
        root->transform().SetPositionAndRotation(position, Quaternion::Euler(0.0f, yaw, 0.0f));
        ActivationBatch batch(rig.engine);
        root->AddComponent<AudioSource>()->playOnAwake = false;
        door = root->AddComponent<DoorMain>();
        leaf = player_test::Child("leaf", root->transform());
        door->door = &leaf->transform();
        door->doorAxis = axis;
        door->player = rig.player;
        door->clips = {AudioClip::Placeholder("opening", 0.3f), AudioClip::Placeholder("closing", 0.3f),
                       AudioClip::Placeholder("locked", 0.3f), AudioClip::Placeholder("breach", 0.3f)};
        door->vol = 0.6f;
        door->halfOpenDuration = 0.25f;
        door->openDuration = 0.5f;
        door->closeDuration = 0.375f;
        door->aiOpenDuration = 0.5f;
        door->aiBreachDuration = 0.125f;
        door->shotGunOpenDuration = 0.0625f;
        door->halfYRot = 15.0f;
        door->fullYRot = 90.0f;
    }

    // Steps at the exact step once the door has started (its plane is built then).
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) rig.engine.Step(kExactDt);
    }
    float yaw() const { return leaf->transform().localEulerAngles().y; }
    void SetYaw(float y) { leaf->transform().SetLocalEulerAngles({0.0f, y, 0.0f}); }
    void Rest(bool closed, bool half, bool open) {
        door->closed = closed;
        door->halfOpened = half;
        door->opened = open;
    }
    int Plays(const char* clip) { return rig.mixer().Count(clip); }
    // Moves the player's body to a point (the mover is not stepped in between).
    void PlacePlayer(Vector3 p) { rig.body->transform().SetPosition(p); }
};

// An angle brought into the engine's reading range [0, 360).
inline float Reading(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    return r < 0.0f ? r + 360.0f : r;
}

// The distance between two readings, the short way round.
inline float AngleGap(float a, float b) {
    float d = std::fabs(Reading(a) - Reading(b));
    return d > 180.0f ? 360.0f - d : d;
}

}  // namespace door_test
