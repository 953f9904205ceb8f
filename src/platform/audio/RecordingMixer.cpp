/*
 * Turns voice starts and stops into a searchable log instead of sound. StartVoice appends a record
 * to a deque and drops the oldest past the limit, StopVoice marks the newest record with that id,
 * and the queries scan the same deque. The count of active voices is kept apart from the records,
 * so trimming or clearing them leaves it alone.
 */
#include "platform/audio/RecordingMixer.h"

#include "platform/core/GameObject.h"

namespace platform {

void RecordingMixer::StartVoice(const VoiceStart& start) {
    Play p;
    p.voice = start.voice;
    p.clip = start.clip ? start.clip->name : std::string();
    if (start.source) {
        p.sourceName = start.source->name;
        p.source = start.source;
    }
    p.volume = start.volume;
    p.volumeScale = start.volumeScale;
    p.pitch = start.pitch;
    p.gain = start.gain;
    p.position = start.position;
    p.maxDistance = start.maxDistance;
    p.clipLength = start.clip ? start.clip->length() : 0.0f;
    p.oneShot = start.oneShot;
    p.loop = start.loop;
    p.gameTime = start.gameTime;
    p.realTime = start.realTime;
    p.frame = start.frame;
    plays_.push_back(std::move(p));
    while (maxRecords > 0 && plays_.size() > maxRecords) plays_.pop_front();
    ++active_;
}

void RecordingMixer::StopVoice(uint32_t voice, bool finished) {
    // Counted down even when the record has been trimmed away, and held at zero if a stop comes
    // without a start.
    if (active_ > 0) --active_;
    // Newest first, so when an id has been used again the later play is the one marked.
    for (auto it = plays_.rbegin(); it != plays_.rend(); ++it) {
        if (it->voice != voice) continue;
        it->playing = false;
        it->finished = finished;
        return;
    }
}

int RecordingMixer::Count(std::string_view clip) const {
    int n = 0;
    for (const Play& p : plays_)
        if (p.clip == clip) ++n;
    return n;
}

int RecordingMixer::CountFrom(const GameObject& source) const {
    int n = 0;
    for (const Play& p : plays_)
        if (p.source == &source) ++n;
    return n;
}

const RecordingMixer::Play* RecordingMixer::Last(std::string_view clip) const {
    for (auto it = plays_.rbegin(); it != plays_.rend(); ++it)
        if (clip.empty() || it->clip == clip) return &*it;
    return nullptr;
}

const RecordingMixer::Play* RecordingMixer::LastFrom(const GameObject& source) const {
    for (auto it = plays_.rbegin(); it != plays_.rend(); ++it)
        if (it->source == &source) return &*it;
    return nullptr;
}

void RecordingMixer::Clear() { plays_.clear(); }

}  // namespace platform
