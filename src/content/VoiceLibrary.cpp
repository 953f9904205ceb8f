/*
 * Loads the speakers and their lines from the voice files, checks them, and turns lines into audio
 * clips on demand. LoadLocked reads the manifest first, because the set files refer to its
 * speakers, and publishes the result only when every file passed. Clip finds a line by id, has
 * Make and Say produce its voices, and keeps the result for later calls. One mutex guards this
 * state: LoadLocked, Find, Make and Say expect it to be held already, while the public Load,
 * Reset, Has and Clip take it themselves.
 */
#include "content/VoiceLibrary.h"

#include <utility>

#include "platform/assets/Assets.h"
#include "platform/audio/SpeechSynth.h"
#include "platform/core/Log.h"
#include "squad/AIManager.h"

namespace content {

namespace {

using platform::AssetReader;

// The clip sets the game plays, with the fewest lines each one's users need: the shotgun
// orders play their fifth line without the flashbang, every other set draws from what it has.
struct SetNeed {
    std::string_view name;
    // A lower bound only: a set may list more lines than this.
    int lines;
};
// Also the list of permitted set names. The match is exact, including case, so
// "ShotClearBangClips" needs its capital S.
constexpr SetNeed kSets[] = {
    {"warnClips", 1},           {"followMeClips", 1},       {"goThereClips", 1},
    {"openAndClearClips", 1},   {"openClearBangClips", 1},  {"kickAndClearClips", 1},
    {"kickClearBangClips", 1},  {"ShotClearBangClips", AIManager::kShotgunClips},
    {"gotItClips", 1},          {"doorLockedClips", 1},     {"goingInClips", 1},
    {"surrenderingClips", 1},   {"hostagePleaseClips", 1},  {"hostageSurrenderClips", 1},
    {"hostageKilledClips", 1},  {"hostageArrestedClips", 1}, {"hostileKilledClips", 1},
    {"hostileArrestedClips", 1}, {"radioClips", 1},
};
// Counted in bytes, not characters: an accented letter in UTF-8 takes two or more. A text of 300
// bytes passes and one of 301 is refused.
constexpr size_t kMaxText = 300;
constexpr double kMinLength = 0.1;
constexpr double kMaxLength = 8.0;

const SetNeed* NeedOf(std::string_view set) {
    for (const SetNeed& need : kSets)
        if (need.name == set) return &need;
    return nullptr;
}

// Returns a position rather than a pointer, so the result still holds after LoadLocked moves the
// vector into speakers_.
int SpeakerIndex(const std::vector<VoiceLibrary::Speaker>& speakers, std::string_view name) {
    for (size_t i = 0; i < speakers.size(); ++i)
        if (speakers[i].name == name) return static_cast<int>(i);
    return -1;
}

// Returns -1 when the key could not be read or names no speaker. Both cases leave a failure on the
// reader, so the load is refused before Make could index with it.
int ReadSpeaker(const AssetReader& where, std::string_view key, const std::vector<VoiceLibrary::Speaker>& speakers) {
    const std::string name = where.String(key);
    if (!where.ok()) return -1;
    const int index = SpeakerIndex(speakers, name);
    if (index < 0) where.Fail(key, "no speaker \"" + name + "\" in " + VoiceLibrary::kManifest);
    return index;
}

void ReadSpeakers(const AssetReader& all, std::vector<VoiceLibrary::Speaker>& out) {
    platform::SpeechSynth& synth = platform::SpeechSynth::Instance();
    for (const std::string& name : all.Keys()) {
        const AssetReader s = all.Object(name);
        VoiceLibrary::Speaker speaker;
        speaker.name = name;
        speaker.caption = s.String("caption");
        // The struct's own initial values serve as the defaults here and for pitch and speed;
        // caption and voice have none and must be given.
        speaker.color = s.ColorOr("color", speaker.color);
        speaker.voice = s.String("voice");
        speaker.pitch = s.IntOr("pitch", speaker.pitch, {.min = 0, .max = 100});
        speaker.speed = s.IntOr("speed", speaker.speed, {.min = 80, .max = 450});
        speaker.radio = s.BoolOr("radio", false);
        // The checks run only while the reader is ok, so a value that failed to read is not judged
        // a second time.
        if (s.ok() && speaker.caption.empty()) s.Fail("caption", "must not be empty");
        if (s.ok() && !synth.HasVoice(speaker.voice))
            s.Fail("voice", "the synthesizer has no voice \"" + speaker.voice + "\"");
        out.push_back(std::move(speaker));
    }
    if (all.ok() && out.empty()) all.Fail("needs at least one speaker");
}

void ReadSet(const AssetReader& set, const std::string& name, const std::string& file,
             const std::vector<VoiceLibrary::Speaker>& speakers, std::vector<VoiceLibrary::Line>& out) {
    const SetNeed* need = NeedOf(name);
    if (!need) {
        set.Fail("is not a clip set the game plays");
        return;
    }
    std::vector<int> voices;
    // A "speakers" list takes precedence: "speaker" is not looked at when both are present. The
    // order of the list matters, as its first entry becomes the main clip.
    if (set.Has("speakers")) {
        const AssetReader list = set.Array("speakers");
        for (int i = 0; i < list.size(); ++i) {
            const AssetReader entry = list.At(i);
            const std::string speaker = entry.AsString();
            const int index = entry.ok() ? SpeakerIndex(speakers, speaker) : -1;
            if (entry.ok() && index < 0) entry.Fail("no speaker \"" + speaker + "\" in " + VoiceLibrary::kManifest);
            // An unknown name is stored as -1 too, so the check below complains only about a list
            // that is really empty.
            voices.push_back(index);
        }
        if (list.ok() && voices.empty()) list.Fail("needs at least one speaker");
    } else {
        voices.push_back(ReadSpeaker(set, "speaker", speakers));
    }
    const bool overRadio = set.BoolOr("overRadio", false);
    const AssetReader lines = set.Array("lines");
    if (lines.ok() && lines.size() < need->lines)
        lines.Fail("needs at least " + std::to_string(need->lines) + " lines: the game plays that many of " + name);
    for (int i = 0; i < lines.size(); ++i) {
        const AssetReader l = lines.At(i).AsObject();
        VoiceLibrary::Line line;
        line.id = l.String("id");
        line.set = name;
        line.file = file;
        line.text = l.String("text");
        line.length = l.Float("length", {.min = kMinLength, .max = kMaxLength});
        line.overRadio = overRadio;
        line.speakers = voices;
        // Replaces the set's speakers instead of adding to them: in a set said by 0 and 1, a line
        // naming speaker 2 ends with {2} and gets no other voices.
        if (l.Has("speaker")) line.speakers = {ReadSpeaker(l, "speaker", speakers)};
        if (l.ok() && line.id.empty()) l.Fail("id", "must not be empty");
        // Catches blank text as well as empty text: for a space and a tab the search finds no
        // other character and returns npos.
        if (l.ok() && line.text.find_first_not_of(" \t\n") == std::string::npos) l.Fail("text", "must not be empty");
        if (l.ok() && line.text.size() > kMaxText) l.Fail("text", "is longer than " + std::to_string(kMaxText) + " bytes");
        out.push_back(std::move(line));
    }
}

}  // namespace

VoiceLibrary& VoiceLibrary::Instance() {
    static VoiceLibrary library;
    return library;
}

platform::AssetError VoiceLibrary::Load() {
    const std::lock_guard<std::mutex> lock(guard_);
    return LoadLocked();
}

platform::AssetError VoiceLibrary::LoadLocked() {
    // A refusal is remembered just like a success, so the files are not opened again until Reset
    // clears the flag.
    if (loaded_) return error_;
    loaded_ = true;
    const AssetReader manifest = platform::Assets::Open(kManifest);
    std::vector<Speaker> speakers;
    ReadSpeakers(manifest.Object("speakers"), speakers);
    const AssetReader files = manifest.Array("files");
    std::vector<std::string> names;
    for (int i = 0; i < files.size(); ++i) names.push_back(files.At(i).AsString());
    // Settled before any set file is opened; after a failure the loop below stops at its first
    // step.
    error_ = manifest.Finish();
    std::vector<Line> lines;
    std::map<std::string, size_t, std::less<>> index;
    for (const std::string& name : names) {
        if (error_.failed()) break;
        const AssetReader file = platform::Assets::Open(name);
        const AssetReader sets = file.Object("sets");
        for (const std::string& set : sets.Keys()) {
            // Marks where this set starts in the shared list, so problems can be numbered within
            // the set: with 12 lines before it, entry 14 is reported as lines[2].
            const size_t before = lines.size();
            ReadSet(sets.Object(set), set, name, speakers, lines);
            // Ids must be unique across all the files, since one index serves them all. The first
            // duplicate fails the reader, which ends the loop.
            for (size_t i = before; i < lines.size() && sets.ok(); ++i)
                if (!index.emplace(lines[i].id, i).second)
                    sets.Object(set).Fail("lines[" + std::to_string(i - before) + "].id",
                                          "the line \"" + lines[i].id + "\" is named twice in the voice files");
        }
        error_ = file.Finish();
    }
    if (error_.failed()) return error_;
    // Reached only without an error, so a refused load publishes no partial data. Moving the
    // vectors keeps their order, and the positions in index_ and in each line's speakers stay
    // right.
    speakers_ = std::move(speakers);
    lines_ = std::move(lines);
    index_ = std::move(index);
    return error_;
}

// Clips already handed out live on with their holders, but pointers and references to lines or
// speakers do not survive this. Dropping the cache makes the next Clip open a new one.
void VoiceLibrary::Reset() {
    const std::lock_guard<std::mutex> lock(guard_);
    loaded_ = false;
    error_ = {};
    speakers_.clear();
    lines_.clear();
    index_.clear();
    made_.clear();
    cache_.reset();
    cacheHits_ = synthesized_ = placeholders_ = 0;
}

// The pointer leads into lines_ and holds until Reset.
const VoiceLibrary::Line* VoiceLibrary::Find(std::string_view id) const {
    const auto it = index_.find(id);
    return it == index_.end() ? nullptr : &lines_[it->second];
}

bool VoiceLibrary::Has(std::string_view id) {
    const std::lock_guard<std::mutex> lock(guard_);
    return LoadLocked().ok() && Find(id);
}

// Makes one rendition of a line. The counters therefore count renditions, not lines: a spoken
// overRadio line with two speakers who are not on the radio adds four.
std::shared_ptr<platform::AudioClip> VoiceLibrary::Say(const Line& line, const Speaker& speaker, bool radio,
                                                       platform::SpeechCache& cache) {
    auto clip = std::make_shared<platform::AudioClip>();
    clip->name = line.id;
    clip->caption = {speaker.caption, line.text, speaker.color};
    const platform::SpeechLine spoken{line.text, speaker.voice, speaker.pitch, speaker.speed, radio};
    // Starts as Failed so that a missing synthesizer takes the same placeholder path as a line
    // that could not be rendered; only the latter logs a warning.
    platform::SpeechCache::Source source = platform::SpeechCache::Source::Failed;
    if (platform::SpeechSynth::Instance().Available()) source = cache.Get(spoken, kRate, clip->samples);
    if (source == platform::SpeechCache::Source::Cache) ++cacheHits_;
    if (source == platform::SpeechCache::Source::Rendered) ++synthesized_;
    if (source == platform::SpeechCache::Source::Failed) {
        if (platform::SpeechSynth::Instance().Available())
            platform::Log::Warning("speech: the line \"" + line.id + "\" could not be spoken; its placeholder stands in");
        const platform::AudioClipPtr tone = platform::AudioClip::Placeholder(line.id, line.length);
        clip->samples = tone->samples;
        clip->sampleRate = tone->sampleRate;
        ++placeholders_;
    } else {
        // Make compares against this rate to decide whether a clip is speech and may get a radio
        // version.
        clip->sampleRate = kRate;
    }
    return clip;
}

// The first speaker's clip is the result and the rest hang from it: speakers {0, 2} give speaker
// 0's clip with speaker 2's in otherVoices. At least one speaker is required, which ReadSet
// checks.
platform::AudioClipPtr VoiceLibrary::Make(const Line& line, platform::SpeechCache& cache) {
    std::vector<std::shared_ptr<platform::AudioClip>> voices;
    for (const int s : line.speakers) {
        const Speaker& speaker = speakers_[static_cast<size_t>(s)];
        std::shared_ptr<platform::AudioClip> said = Say(line, speaker, speaker.radio, cache);
        // Speech alone goes over the radio; a placeholder tone stays as it is.
        if (line.overRadio && !speaker.radio && said->sampleRate == kRate) said->overRadio = Say(line, speaker, true, cache);
        voices.push_back(std::move(said));
    }
    for (size_t i = 1; i < voices.size(); ++i) voices[0]->otherVoices.push_back(voices[i]);
    return voices[0];
}

// The lock is held while the line is made, so a second caller waits and then gets the same clip
// from made_.
platform::AudioClipPtr VoiceLibrary::Clip(std::string_view id) {
    const std::lock_guard<std::mutex> lock(guard_);
    if (LoadLocked().failed()) return nullptr;
    const auto made = made_.find(id);
    if (made != made_.end()) return made->second;
    const Line* line = Find(id);
    if (!line) return nullptr;
    if (!cache_) cache_ = std::make_unique<platform::SpeechCache>(platform::SpeechCache::ForSynth());
    platform::AudioClipPtr clip = Make(*line, *cache_);
    // Placeholders are kept as well, so a line that could not be spoken is not tried again until
    // Reset.
    made_.emplace(line->id, clip);
    return clip;
}

// Holds no lock of its own, because Load and Clip each take the mutex and it is not recursive.
void VoiceLibrary::MakeAll() {
    if (Load().failed()) return;
    for (size_t i = 0; i < lines_.size(); ++i) Clip(lines_[i].id);
}

platform::AudioClipPtr VoiceLibrary::ReadLine(const AssetReader& clip) {
    const std::string id = clip.String("line");
    if (!clip.ok()) return nullptr;
    VoiceLibrary& library = Instance();
    const platform::AssetError loaded = library.Load();
    if (loaded.failed()) {
        clip.Fail("line", "the voice files were refused (" + loaded.message + ")");
        return nullptr;
    }
    // Asked separately because Clip returns null for an unknown id without saying why; here the
    // reader gets a message naming the id.
    if (!library.Has(id)) {
        clip.Fail("line", "no voice line \"" + id + "\" in the files of " + kManifest);
        return nullptr;
    }
    return library.Clip(id);
}

}  // namespace content
