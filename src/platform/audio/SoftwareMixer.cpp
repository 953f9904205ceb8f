/*
 * Mixes clips into a stereo buffer from a list of voices. StartVoice copies the start values into
 * a voice, UpdateVoice refreshes them and corrects the read position when it has drifted, and
 * Render advances that position as it adds samples. Pan is worked out when a voice or the listener
 * changes, and stays centred until the first SetListener. A voice that runs off its clip without
 * looping stays in the list, silent, until StopVoice removes it.
 */
#include "platform/audio/SoftwareMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/math/Mathf.h"

namespace platform {

namespace {

// A voice more than this far from where the audio system says it is was moved (SetTime).
constexpr double kResyncSeconds = 0.25;

float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

SoftwareMixer::SoftwareMixer(int outputRate, int capacity) : outputRate_(outputRate > 0 ? outputRate : kDefaultRate) {
    voices_.reserve(static_cast<size_t>(capacity > 0 ? capacity : 1));
}

SoftwareMixer::Voice* SoftwareMixer::Find(uint32_t voice) {
    for (Voice& v : voices_)
        if (v.id == voice) return &v;
    return nullptr;
}

const SoftwareMixer::Voice* SoftwareMixer::Find(uint32_t voice) const {
    for (const Voice& v : voices_)
        if (v.id == voice) return &v;
    return nullptr;
}

// Turning the offset by the inverse of the listener's rotation puts it in the listener's own axes,
// where positive x is right. A source 3 to the right and 4 ahead is 5 away, giving 0.6 at full
// blend and 0.3 at a blend of 0.5.
float SoftwareMixer::Pan(Vector3 position, Vector3 listener, Quaternion rotation, float spatialBlend) {
    const float blend = Mathf::Clamp01(Finite(spatialBlend, 0.0f));
    if (blend <= 0.0f) return 0.0f;
    const Vector3 local = Quaternion::Inverse(rotation) * (position - listener);
    const float distance = local.magnitude();
    // Written as a negation so that a NaN distance also lands in the middle.
    if (!(distance > 1e-4f)) return 0.0f;
    return Mathf::Clamp(local.x / distance, -1.0f, 1.0f) * blend;
}

float SoftwareMixer::PanOf(uint32_t voice) const {
    const Voice* v = Find(voice);
    return v ? v->pan : 0.0f;
}

void SoftwareMixer::StartVoice(const VoiceStart& start) {
    if (!start.clip || start.clip->samples.empty() || start.clip->sampleRate <= 0) return;
    Voice v;
    v.id = start.voice;
    v.clip = start.clip;
    v.position = static_cast<double>(Finite(start.startTime, 0.0f)) * start.clip->sampleRate;
    v.volume = Finite(start.volume, 0.0f);
    v.gain = Finite(start.gain, 0.0f);
    v.pitch = Finite(start.pitch, 1.0f);
    v.spatialBlend = start.spatialBlend;
    v.where = start.position;
    v.loop = start.loop;
    v.pan = hasListener_ ? Pan(v.where, listenerPosition_, listenerRotation_, v.spatialBlend) : 0.0f;
    voices_.push_back(std::move(v));
}

void SoftwareMixer::UpdateVoice(const VoiceState& state) {
    Voice* v = Find(state.voice);
    if (!v) return;
    v->volume = Finite(state.volume, 0.0f);
    v->gain = Finite(state.gain, 0.0f);
    v->pitch = Finite(state.pitch, 1.0f);
    v->paused = state.paused;
    v->where = state.position;
    v->pan = hasListener_ ? Pan(v->where, listenerPosition_, listenerRotation_, v->spatialBlend) : 0.0f;
    const double rate = v->clip->sampleRate;
    const double told = static_cast<double>(Finite(state.time, 0.0f)) * rate;
    // Small differences are left alone, because a jump on each update would be heard as a click.
    // For a 44100 Hz clip the position moves only when it is off by more than 11025 samples.
    if (std::fabs(told - v->position) > kResyncSeconds * rate) v->position = told;
}

void SoftwareMixer::StopVoice(uint32_t voice, bool finished) {
    (void)finished;
    for (size_t i = 0; i < voices_.size(); ++i) {
        if (voices_[i].id != voice) continue;
        voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

void SoftwareMixer::SetListener(Vector3 position, Quaternion rotation) {
    listenerPosition_ = position;
    listenerRotation_ = rotation;
    hasListener_ = true;
    for (Voice& v : voices_) v.pan = Pan(v.where, listenerPosition_, listenerRotation_, v.spatialBlend);
}

void SoftwareMixer::Render(float* out, int frames) {
    if (!out || frames <= 0) return;
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
    const float master = Mathf::Clamp01(Finite(masterVolume, 1.0f));
    for (Voice& v : voices_) {
        if (v.paused) continue;
        const std::vector<float>& s = v.clip->samples;
        const double count = static_cast<double>(s.size());
        const float amplitude = Mathf::Clamp01(v.volume) * std::max(0.0f, v.gain) * master;
        // Linear pan with the middle at full level on both sides.
        const float left = amplitude * std::min(1.0f, 1.0f - v.pan);
        // At a pan of 0.5 the left side falls to half, while min holds the right side at full
        // level.
        const float right = amplitude * std::min(1.0f, 1.0f + v.pan);
        // Clip samples per output frame: a 24000 Hz clip at pitch 1 moves 0.5 a frame into a 48000
        // Hz mix.
        const double step = static_cast<double>(v.pitch) * v.clip->sampleRate / outputRate_;
        double pos = v.position;
        // Played backwards, a voice starts on the clip's last sample.
        if (step < 0.0 && pos >= count) pos = count - 1.0;
        for (int i = 0; i < frames; ++i) {
            if (pos < 0.0 || pos >= count) {
                if (!v.loop || step == 0.0) break;
                // fmod keeps the sign, so a loop played backwards needs count added: -1 in a
                // 100-sample clip becomes 99.
                pos = std::fmod(pos, count);
                if (pos < 0.0) pos += count;
            }
            const size_t i0 = static_cast<size_t>(pos);
            // The last sample blends into the first when looping, which joins the ends, and
            // otherwise holds its own value.
            const size_t i1 = i0 + 1 < s.size() ? i0 + 1 : (v.loop ? 0 : i0);
            const float frac = static_cast<float>(pos - static_cast<double>(i0));
            const float sample = s[i0] + (s[i1] - s[i0]) * frac;
            out[i * 2] += sample * left;
            out[i * 2 + 1] += sample * right;
            pos += step;
        }
        v.position = pos;
    }
    // Clamped only after the sum, since voices may cancel each other along the way.
    for (int i = 0; i < frames * 2; ++i) out[i] = Mathf::Clamp(out[i], -1.0f, 1.0f);
}

}  // namespace platform
