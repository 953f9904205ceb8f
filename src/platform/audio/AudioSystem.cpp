/*
 * Keeps the list of playing voices and drives the mixer from it. StartVoice adds a voice and
 * announces it, Advance moves each voice on and sends its new state, and Finish is the one place
 * where a voice leaves the list and the mixer is told. Volume, pitch and gain are worked out
 * afresh from the source at every step, so a voice stores only its clip, its position in it and
 * its one-shot scale. OnPresent runs this once a frame.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

namespace platform {

namespace {

constexpr float kMaxPitch = 3.0f;

// A pitch of 5 plays at 3 and -5 at -3; a non-finite one counts as 1, which keeps NaN out of the
// voice's clock.
float PitchOf(const AudioSource& s) { return std::isfinite(s.pitch) ? Mathf::Clamp(s.pitch, -kMaxPitch, kMaxPitch) : 1.0f; }

// The source's volume is capped at 1 but the scale only has a floor of 0, so volume 0.5 with scale
// 3 gives 1.5.
float VolumeOf(const AudioSource& s, float volumeScale) {
    if (s.mute || !std::isfinite(s.volume) || !std::isfinite(volumeScale)) return 0.0f;
    return Mathf::Clamp01(s.volume) * std::max(0.0f, volumeScale);
}

}  // namespace

AudioSystem::AudioSystem() : mixer_(std::make_unique<RecordingMixer>()) { voices_.reserve(64); }

AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::Of(Engine& engine) { return *engine.Service<AudioSystem>(); }

void AudioSystem::SetMixer(std::unique_ptr<AudioMixer> mixer) {
    // What plays now stops on the old mixer; sources that play again go to the new one.
    while (!voices_.empty()) Finish(voices_.size() - 1, false);
    // Null selects a new recording mixer, so mixer_ always points to something and its users need
    // no check.
    mixer_ = mixer ? std::move(mixer) : std::make_unique<RecordingMixer>();
}

RecordingMixer* AudioSystem::recording() const { return dynamic_cast<RecordingMixer*>(mixer_.get()); }

// ---- listeners ----

void AudioSystem::Register(AudioListener& listener) {
    // Registering twice has no effect, so a single Unregister removes the listener. Order matters:
    // the front entry is the one that hears, and the next takes over when it leaves.
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end()) listeners_.push_back(&listener);
}

void AudioSystem::Unregister(AudioListener& listener) {
    const auto it = std::find(listeners_.begin(), listeners_.end(), &listener);
    if (it != listeners_.end()) listeners_.erase(it);
}

// With minDistance 2, distance 8 and blend 0.5, the positional part is 2 / 8 = 0.25 and the gain 1
// + (0.25 - 1) * 0.5 = 0.625.
float AudioSystem::GainAt(const AudioSource& source) const {
    if (listeners_.empty()) return 1.0f;
    const float blend = std::isfinite(source.spatialBlend) ? Mathf::Clamp01(source.spatialBlend) : 0.0f;
    if (blend <= 0.0f) return 1.0f;
    const float distance = Vector3::Distance(source.transform().position(), listeners_.front()->transform().position());
    float positional = 1.0f;
    // Written as a negation so that a NaN distance or maxDistance also ends up silent.
    if (!(distance <= source.maxDistance))
        positional = 0.0f;
    else if (distance > source.minDistance)
        positional = source.minDistance > 0.0f ? source.minDistance / distance : 0.0f;
    return Mathf::LerpUnclamped(1.0f, positional, blend);
}

// ---- voices ----

AudioSystem::Voice* AudioSystem::ClipVoice(const AudioSource& source) {
    // At most one voice can match, because StartVoice stops the source's clip voice before it adds
    // another.
    for (Voice& v : voices_)
        if (!v.oneShot && v.source == &source) return &v;
    return nullptr;
}

const AudioSystem::Voice* AudioSystem::ClipVoice(const AudioSource& source) const {
    for (const Voice& v : voices_)
        if (!v.oneShot && v.source == &source) return &v;
    return nullptr;
}

void AudioSystem::StartVoice(AudioSource& source, const AudioClipPtr& clip, float volumeScale, bool oneShot) {
    if (!clip) return;
    if (!oneShot) StopVoices(source, true);

    const float pitch = PitchOf(source);
    Voice v;
    v.id = nextVoice_++;
    // When the counter wraps, 0 is skipped: it is the default id in VoiceStart and VoiceState.
    if (nextVoice_ == 0) nextVoice_ = 1;
    v.source = &source;
    v.clip = clip;
    // Backward play begins at the clip's end; starting at 0 it would count as ended on the first
    // step.
    v.time = pitch < 0.0f ? static_cast<double>(clip->length()) : 0.0;
    v.volumeScale = volumeScale;
    v.oneShot = oneShot;

    const TimeState& clock = source.gameObject().engine().time();
    VoiceStart start;
    start.voice = v.id;
    start.clip = clip;
    start.source = &source.gameObject();
    start.volume = VolumeOf(source, volumeScale);
    start.volumeScale = volumeScale;
    start.pitch = pitch;
    start.gain = GainAt(source);
    start.position = source.transform().position();
    start.spatialBlend = source.spatialBlend;
    start.minDistance = source.minDistance;
    start.maxDistance = source.maxDistance;
    start.startTime = static_cast<float>(v.time);
    start.loop = !oneShot && source.loop;
    start.oneShot = oneShot;
    start.gameTime = clock.time;
    start.realTime = clock.unscaledTime;
    start.frame = clock.frameCount;

    // The voice is moved away here, so everything taken from v has to be in start already.
    voices_.push_back(std::move(v));
    mixer_->StartVoice(start);
    // A spoken line shows for as long as it sounds; a held (pitch 0) line for its length.
    if (!clip->caption.empty()) {
        // A 3 second line at pitch 1.5 or -1.5 shows for 2 seconds.
        const double rate = std::fabs(static_cast<double>(pitch));
        subtitles_.Show(clip, static_cast<double>(clip->length()) / (rate > 1e-3 ? rate : 1.0));
    }
}

// Reads the id before the erase destroys the voice. Later voices move down one index and
// references into the list become invalid, so callers must not touch their Voice afterwards.
void AudioSystem::Finish(size_t index, bool finished) {
    const uint32_t id = voices_[index].id;
    voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(index));
    mixer_->StopVoice(id, finished);
}

void AudioSystem::StopVoices(const AudioSource& source, bool clipOnly) {
    // Goes from the back, so an erase shifts only voices already looked at.
    for (size_t i = voices_.size(); i-- > 0;) {
        const Voice& v = voices_[i];
        if (v.source == &source && (!clipOnly || !v.oneShot)) Finish(i, false);
    }
}

void AudioSystem::SetPaused(const AudioSource& source, bool paused) {
    // Marks only the voices that exist now; one started later on a paused source begins unpaused.
    for (Voice& v : voices_)
        if (v.source == &source) v.paused = paused;
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
    for (const Voice& v : voices_) {
        if (v.source != &source || v.paused) continue;
        // The clip of Play counts only while it is still the source's clip.
        if (v.oneShot || v.clip == source.clip) return true;
    }
    return false;
}

float AudioSystem::ClipTime(const AudioSource& source) const {
    const Voice* v = ClipVoice(source);
    // After a clip swap the old voice stays listed until the next Advance, so its time is not
    // reported for the new clip.
    return v && v->clip == source.clip ? static_cast<float>(v->time) : 0.0f;
}

void AudioSystem::SetClipTime(const AudioSource& source, float seconds) {
    Voice* v = ClipVoice(source);
    if (!v || !std::isfinite(seconds)) return;
    v->time = Mathf::Clamp(seconds, 0.0f, v->clip->length());
}

VoiceState AudioSystem::StateOf(const Voice& v, const AudioSource& source) const {
    VoiceState s;
    s.voice = v.id;
    s.volume = VolumeOf(source, v.volumeScale);
    s.pitch = PitchOf(source);
    s.gain = GainAt(source);
    s.position = source.transform().position();
    s.time = static_cast<float>(v.time);
    s.paused = v.paused;
    return s;
}

void AudioSystem::Advance(float realSeconds) {
    // A negative or non-finite step counts as 0; the pass still drops orphaned voices and updates
    // the mixer.
    const double dt = std::isfinite(realSeconds) && realSeconds > 0.0f ? realSeconds : 0.0;
    subtitles_.Advance(dt);
    for (size_t i = 0; i < voices_.size();) {
        Voice& v = voices_[i];
        const AudioSource* source = v.source.get();
        // A destroyed source, or a clip cleared or swapped under a playing source, ends the voice.
        if (!source || (!v.oneShot && source->clip != v.clip)) {
            // The next voice has slid into this index, so i must stay where it is.
            Finish(i, false);
            continue;
        }
        if (!v.paused) {
            const float pitch = PitchOf(*source);
            const double length = v.clip->length();
            v.time += dt * pitch;
            // Pitch 0 counts as forward: the time stands still and the voice stays until it is
            // stopped or its pitch changes, unless it is already at the end.
            const bool ended = pitch >= 0.0f ? v.time >= length : v.time <= 0.0;
            if (ended) {
                // An empty clip ends even when looping, since fmod by a zero length would give
                // NaN.
                if (v.oneShot || !source->loop || length <= 0.0) {
                    Finish(i, true);
                    continue;
                }
                // Wrapping keeps the overshoot, so loops do not drift: in a 2 second clip 2.3
                // becomes 0.3, and backwards -0.3 becomes 1.7.
                v.time = std::fmod(v.time, length);
                if (v.time < 0.0) v.time += length;
            }
        }
        mixer_->UpdateVoice(StateOf(v, *source));
        ++i;
    }
}

void AudioSystem::OnPresent() {
    const Engine* engine = Engine::Current();
    if (!engine) return;
    // The listener's pose goes out before the voice updates, so the mixer has this frame's pose
    // when they arrive.
    if (!listeners_.empty()) {
        const Transform& t = listeners_.front()->transform();
        mixer_->SetListener(t.position(), t.rotation());
    }
    Advance(engine->time().unscaledDeltaTime);
}

}  // namespace platform
