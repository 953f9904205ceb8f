#pragma once

#include <string_view>

#include "interaction/Report.h"
#include "platform/assets/AssetError.h"
#include "platform/assets/AssetReader.h"
#include "platform/assets/CheckedFields.h"

namespace platform {
class AudioSource;
}  // namespace platform

namespace content {

// The mission's radio (assets/prefabs/radio.json): the reports' spoken clips and command's
// answers, played on one source that is not placed in the room, so a report sounds the same
// wherever the player stands. Every report of a level takes its clips and source from here.
//
//   Radio   AudioSource (2D)
class RadioReports {
public:
    static constexpr std::string_view kAsset = "prefabs/radio.json";

    float volume = 1.0f;
    platform::AudioSource* source = nullptr;  // set by Build

    // Every list is drawn from by some report of a mission, so each must hold a clip.
    static platform::AssetError Load(std::string_view assetName, RadioReports& out);
    static platform::AssetError Read(const platform::AssetReader& file, RadioReports& out);

    // The radio's object and source.
    void Build();
    // The clips and the source, into one report.
    void ApplyTo(Report& report) const;

private:
    platform::CheckedFields<Report> clips_;
};

}  // namespace content
