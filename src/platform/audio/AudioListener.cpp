/*
 * Keeps a listener on the audio system's list while it is enabled; disabling copes with an audio
 * service that is already gone.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace platform {

void AudioListener::OnEnable() { AudioSystem::Of(gameObject().engine()).Register(*this); }

void AudioListener::OnDisable() {
    if (AudioSystem* audio = gameObject().engine().Service<AudioSystem>()) audio->Unregister(*this);
}

}  // namespace platform
