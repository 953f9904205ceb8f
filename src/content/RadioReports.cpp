/*
 * Reads the radio's volume and clip lists from an asset, creates the one audio source they play
 * on, and hands both to reports. Build has to run before ApplyTo, which passes on the source
 * pointer as it stands, null until then. Build in turn uses the volume that Read took from the
 * asset.
 */
#include "content/RadioReports.h"

#include "content/ContentResolver.h"
#include "platform/assets/Assets.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

namespace content {

namespace {

void ReadClips(const platform::AssetReader& o, Report& report) {
    Report::Fields().Read(o, report, &ContentResolver::Instance());
}

}  // namespace

platform::AssetError RadioReports::Read(const platform::AssetReader& file, RadioReports& out) {
    RadioReports radio;
    radio.volume = file.FloatOr("volume", radio.volume, {.min = 0.0, .max = 1.0});
    const platform::AssetReader clips = file.Object("clips");
    radio.clips_.Check(clips, &ReadClips);
    // The same reader also fills a throwaway report, whose only use is to let the lists be
    // measured below.
    Report scratch;
    ReadClips(clips, scratch);
    const std::pair<const char*, const std::vector<platform::AudioClipPtr>*> lists[] = {
        {"hostageKilledClips", &scratch.hostageKilledClips},
        {"hostageArrestedClips", &scratch.hostageArrestedClips},
        {"hostileKilledClips", &scratch.hostileKilledClips},
        {"hostileArrestedClips", &scratch.hostileArrestedClips},
    };
    // The ok test keeps an earlier error in the clips from being followed by a complaint about a
    // list it left empty.
    for (const auto& [key, list] : lists)
        if (clips.ok() && list->empty()) clips.Fail(key, "needs at least one clip: a report draws from it");
    return file.FinishInto(radio, out);
}

platform::AssetError RadioReports::Load(std::string_view assetName, RadioReports& out) {
    return Read(platform::Assets::Open(assetName), out);
}

void RadioReports::Build() {
    platform::GameObject* object = platform::GameObject::Create("Radio");
    source = object->AddComponent<platform::AudioSource>();
    source->playOnAwake = false;
    source->spatialBlend = 0.0f;
    source->volume = volume;
}

void RadioReports::ApplyTo(Report& report) const {
    clips_.ApplyTo(report);
    report.audioSource = source;
}

}  // namespace content
