#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/AssetError.h"
#include "platform/assets/AssetReader.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/SpeechCache.h"
#include "platform/math/Color.h"

namespace content {

// Every spoken line of the game, from assets/voices/: speakers.json names the speakers (the
// caption name and colour, the synthesizer voice, pitch and speed, whether they come over the
// radio) and the files of clip sets; each set file lists its sets' lines with their text.
// A clip list in a prefab names a line by its id ({"line": "order_follow_me"}), and gets the
// line spoken: from the speech cache, or synthesized while the scene loads. Without speech the
// line's placeholder (a tone of the line's "length") stands in, with the same caption.
//
// A line's clip is named after its id, carries its caption, and, for sets said by several
// speakers, the same line in the other voices; sets marked overRadio also carry each line
// through the radio filter (an officer answering from out of sight).
class VoiceLibrary {
public:
    static constexpr const char* kManifest = "voices/speakers.json";
    // Lines are made at the mixer's rate.
    static constexpr int kRate = 48000;

    struct Speaker {
        std::string name;
        std::string caption;
        platform::Color color = platform::Color::white();
        std::string voice = "en-us";
        int pitch = 50;
        int speed = 175;
        bool radio = false;
    };
    struct Line {
        std::string id;
        std::string set;
        std::string file;
        std::string text;
        std::vector<int> speakers;  // into speakers(); the first says the clip itself
        float length = 1.0f;        // the placeholder's length
        bool overRadio = false;
    };

    static VoiceLibrary& Instance();

    // Reads the manifest and every set file once; later calls return the first result.
    // Refusals are one line, "file: key.path: problem".
    platform::AssetError Load();
    // Forgets the lines made so far and reads the files again on the next use (tests switch
    // speech and the cache directory between cases).
    void Reset();

    bool Has(std::string_view id);
    // The spoken clip of a line (null for an unknown id or when the files were refused).
    platform::AudioClipPtr Clip(std::string_view id);
    // Makes every line now: the whole game's voices in one go.
    void MakeAll();

    const std::vector<Speaker>& speakers() const { return speakers_; }
    const std::vector<Line>& lines() const { return lines_; }
    // Where lines were found this run: read from the cache, synthesized, or stood in for.
    int cacheHits() const { return cacheHits_; }
    int synthesized() const { return synthesized_; }
    int placeholders() const { return placeholders_; }

    // Reads a clip written {"line": "id"} for a field table; problems go on the reader.
    static platform::AudioClipPtr ReadLine(const platform::AssetReader& clip);

private:
    platform::AssetError LoadLocked();
    platform::AudioClipPtr Make(const Line& line, platform::SpeechCache& cache);
    std::shared_ptr<platform::AudioClip> Say(const Line& line, const Speaker& speaker, bool radio,
                                             platform::SpeechCache& cache);
    const Line* Find(std::string_view id) const;

    std::mutex guard_;
    bool loaded_ = false;
    platform::AssetError error_;
    std::vector<Speaker> speakers_;
    std::vector<Line> lines_;
    std::map<std::string, size_t, std::less<>> index_;
    std::map<std::string, platform::AudioClipPtr, std::less<>> made_;
    std::unique_ptr<platform::SpeechCache> cache_;
    int cacheHits_ = 0;
    int synthesized_ = 0;
    int placeholders_ = 0;
};

}  // namespace content
