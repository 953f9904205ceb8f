/*
 * Forwards a source's calls to the engine's audio system, which owns the voices; the source itself
 * holds only settings. Starting a sound needs the audio service to exist, while stopping, pausing
 * and the queries look it up and do nothing, or report silence, when there is none.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace platform {

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Debug("AudioSource::Play on a switched-off source: nothing plays");
        return;
    }
    if (!clip) return;
    AudioSystem& audio = AudioSystem::Of(gameObject().engine());
    // Lifts a pause still held on this source's one-shots. The clip voice needs no such call,
    // since StartVoice replaces it with a fresh, unpaused one.
    audio.SetPaused(*this, false);
    audio.StartVoice(*this, clip, 1.0f, false);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!isActiveAndEnabled()) {
        Log::Debug("AudioSource::PlayOneShot on a switched-off source: nothing plays");
        return;
    }
    if (!oneShot) return;
    AudioSystem::Of(gameObject().engine()).StartVoice(*this, oneShot, volumeScale, true);
}

void AudioSource::Stop() {
    if (AudioSystem* audio = gameObject().engine().Service<AudioSystem>()) audio->StopVoices(*this, false);
}

void AudioSource::Pause() {
    if (AudioSystem* audio = gameObject().engine().Service<AudioSystem>()) audio->SetPaused(*this, true);
}

void AudioSource::UnPause() {
    if (AudioSystem* audio = gameObject().engine().Service<AudioSystem>()) audio->SetPaused(*this, false);
}

bool AudioSource::isPlaying() const {
    const AudioSystem* audio = gameObject().engine().Service<AudioSystem>();
    return audio && audio->IsPlaying(*this);
}

float AudioSource::time() const {
    const AudioSystem* audio = gameObject().engine().Service<AudioSystem>();
    return audio ? audio->ClipTime(*this) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    if (AudioSystem* audio = gameObject().engine().Service<AudioSystem>()) audio->SetClipTime(*this, seconds);
}

void AudioSource::OnEnable() {
    // Runs at every enable, so switching a source off and on starts its clip anew.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace platform
