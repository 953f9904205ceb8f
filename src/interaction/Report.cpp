/*
 * Turns one press into score, a spoken line and a delayed answer. Interact closes the offer first,
 * then speaks from the list SpokenClips selects and schedules PlayRadioClip by its message name,
 * so the name in Messages and the one passed to Invoke must stay the same. Pick makes the random
 * choice for both the report and the answer.
 */
#include "interaction/Report.h"

#include "mission/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"

namespace {

// Returns a pointer into the caller's list, or null when the list is empty; the entry it points to
// may itself hold no clip, which Interact checks separately.
const platform::AudioClipPtr* Pick(const std::vector<platform::AudioClipPtr>& clips) {
    if (clips.empty()) return nullptr;
    // The index needs an exclusive upper bound: three clips give 0, 1 or 2.
    return &clips[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(clips.size())))];
}

}  // namespace

const platform::MessageTable& Report::Messages() {
    static const platform::MessageTable table = platform::MessageTable().Add("PlayRadioClip", &Report::PlayRadioClip);
    return table;
}

const platform::FieldTable& Report::Fields() {
    using R = Report;
    static const platform::FieldTable table = platform::FieldTable::Of<Report>("Report")
        .Bool("hostage", &R::hostage)
        .Bool("hostile", &R::hostile)
        .Bool("isAlive", &R::isAlive)
        .SoundList("hostageKilledClips", &R::hostageKilledClips, false)
        .SoundList("hostageArrestedClips", &R::hostageArrestedClips, false)
        .SoundList("hostileKilledClips", &R::hostileKilledClips, false)
        .SoundList("hostileArrestedClips", &R::hostileArrestedClips, false)
        .SoundList("radioClips", &R::radioClips, true);
    return table;
}

const std::vector<platform::AudioClipPtr>& Report::SpokenClips() const {
    if (hostage) return isAlive ? hostageArrestedClips : hostageKilledClips;
    return isAlive ? hostileArrestedClips : hostileKilledClips;
}

void Report::Interact() {
    if (!canInteract) return;
    // Cleared before the score is added, so a second press stops at the guard above and the report
    // counts once.
    canInteract = false;
    if (GameManager* manager = GameManager::instance.get()) manager->score += kScore;
    float answerAfter = 0.0f;
    if (const platform::AudioClipPtr* clip = Pick(SpokenClips())) {
        if (platform::AudioSource* source = audioSource.get()) source->PlayOneShot(*clip, 1.0f);
        // The delay follows the chosen clip even when no audio source plays it: a 3 s clip puts
        // the answer at 3 s, while an empty list or an empty entry leaves it at 0.
        if (*clip) answerAfter = (*clip)->length();
    }
    Invoke("PlayRadioClip", answerAfter);
    if (platform::BoxCollider* box = GetComponent<platform::BoxCollider>()) box->SetEnabled(false);
}

void Report::PlayRadioClip() {
    const platform::AudioClipPtr* clip = Pick(radioClips);
    platform::AudioSource* source = audioSource.get();
    if (clip && source) source->PlayOneShot(*clip, 1.0f);
}
