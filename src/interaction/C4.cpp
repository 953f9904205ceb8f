/*
 * Adds up frame time until the limit, then fires the blast a single time; a press destroys the
 * bomb's object, and the running count goes with it.
 */
#include "interaction/C4.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "player/Player.h"

const platform::FieldTable& C4::Fields() {
    static const platform::FieldTable table = platform::FieldTable::Of<C4>("C4")
        .Float("timeToExplode", &C4::timeToExplode, {.min = 0.0, .max = 36000.0, .unit = "s"})
        .Sound("clip", &C4::clip)
        .Float("volume", &C4::volume, {.min = 0.0, .max = 1.0, .unit = "0..1"});
    return table;
}

void C4::Update() {
    timer += platform::Time::deltaTime();
    if (timer < timeToExplode || !doOnce) return;
    // Cleared before the effects: timer stays past the limit on later frames, and this flag is
    // what makes them return early.
    doOnce = false;
    if (platform::AudioSource* source = audioSource.get()) {
        source->clip = nullptr;
        source->maxDistance = kBlastDistance;
        source->PlayOneShot(clip, volume);
    }
    if (Player* p = player.get()) p->TakeDamage(kBlastDamage);
}

void C4::Interact() { platform::Destroy(&gameObject()); }
