// Refused voice files, and the game without its synthesizer.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "content/SceneTable.h"
#include "content/VoiceLibrary.h"
#include "platform/assets/Assets.h"
#include "platform/audio/SpeechSynth.h"
#include "platform/core/Engine.h"
#include "support/LogCapture.h"
#include "voices/VoicesEnvironment.h"

namespace {

namespace fs = std::filesystem;
using content::VoiceLibrary;

// Copies the raw bytes, whitespace included. A file that cannot be opened gives an empty string,
// which Edit then reports as lacking the text it looked for.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A private copy of the assets, one file of it edited per case.
class VoiceFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the X's in place, so this has to be a writable array; root_ copies the
        // result because made points into this local.
        char pattern[] = "/tmp/roomclear-voice-files-XXXXXX";
        const char* made = mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        root_ = made;
        fs::copy(platform::Assets::DefaultRoot(), root_, fs::copy_options::recursive);
        platform::Assets::SetRoot(root_.string());
    }
    // Also called by hand between the cases of the table test. The asset root leaves the copy and
    // the library forgets what it read there before the directory is deleted, so a later test does
    // not see an edited line.
    void TearDown() override {
        platform::Assets::SetRoot("");
        VoiceLibrary::Instance().Reset();
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    // Replaces the first match only, so from must be spelled byte for byte as in the asset,
    // spacing included, and must first occur at the entry the case means. The assert reports an
    // asset whose wording has changed.
    void Edit(const std::string& asset, const std::string& from, const std::string& to) {
        std::string text = ReadFile(root_ / asset);
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << asset << " has no " << from;
        text.replace(at, from.size(), to);
        // The stream is a temporary: it is flushed and closed when this statement ends, before
        // anything loads the file.
        std::ofstream(root_ / asset, std::ios::binary | std::ios::trunc) << text;
    }
    fs::path root_;
};

TEST_F(VoiceFiles, ABadFileIsRefusedWithItsOneLine) {
    struct Case {
        const char* asset;
        const char* from;
        const char* to;
        const char* line;
    };
    // Indexes in the expected lines count from zero. The shotgun edit also removes the comma
    // before its entry, so the JSON still parses and the refusal is about having fewer than 5
    // lines. The repeated id is reported where it appears the second time, at lines[1].
    const Case cases[] = {
        {"voices/speakers.json", "\"voice\": \"en-us+m3\"", "\"voice\": \"xx-nowhere\"",
         "voices/speakers.json: speakers.player.voice: the synthesizer has no voice \"xx-nowhere\""},
        {"voices/speakers.json", "\"voice\": \"en-us+m1\"", "\"voice\": \"en-us+nosuch\"",
         "voices/speakers.json: speakers.officer1.voice: the synthesizer has no voice \"en-us+nosuch\""},
        {"voices/player.json", "\"text\": \"Follow me.\"", "\"text\": \" \"",
         "voices/player.json: sets.followMeClips.lines[0].text: must not be empty"},
        {"voices/player.json", ",\n        {\"id\": \"order_shotgun_and_clear\", \"text\": \"Shotgun the door and clear.\", \"length\": 1.3}", "",
         "voices/player.json: sets.ShotClearBangClips.lines: needs at least 5 lines: the game plays that many of ShotClearBangClips"},
        {"voices/command.json", "\"speaker\": \"command\"", "\"speaker\": \"dispatch\"",
         "voices/command.json: sets.radioClips.speaker: no speaker \"dispatch\" in voices/speakers.json"},
        {"voices/suspect.json", "\"surrenderingClips\"", "\"surrenderClips\"",
         "voices/suspect.json: sets.surrenderClips: is not a clip set the game plays"},
        {"voices/command.json", "\"id\": \"radio_roger\"", "\"id\": \"radio_copy_that\"",
         "voices/command.json: sets.radioClips.lines[1].id: the line \"radio_copy_that\" is named twice in the voice files"},
        {"voices/civilian.json", "\"length\": 1.1", "\"length\": 0",
         "voices/civilian.json: sets.hostagePleaseClips.lines[0].length: must be at least 0.1, got 0"},
    };
    for (const Case& c : cases) {
        // GoogleTest has already run SetUp once, so the first pass discards that copy. Starting
        // each case from a new one keeps the previous edit from causing the refusal; the
        // framework's own TearDown removes the last copy.
        TearDown();
        SetUp();
        Edit(c.asset, c.from, c.to);
        VoiceLibrary::Instance().Reset();
        EXPECT_EQ(VoiceLibrary::Instance().Load().message, c.line);
    }
}

TEST_F(VoiceFiles, APrefabNamingAnUnknownLineIsRefused) {
    Edit("prefabs/player.json", "{\"line\": \"shout_hands_up\"}", "{\"line\": \"shout_hands_upp\"}");
    VoiceLibrary::Instance().Reset();
    platform::Engine engine;
    content::SceneTable::RegisterAll(engine.scenes());
    std::string error;
    // The voice files are intact here, so the refusal comes from building the room, and it names
    // the prefab that holds the reference as well as the voice files.
    EXPECT_FALSE(engine.LoadSceneNow(content::SceneTable::kTestRoom, error));
    EXPECT_EQ(error, "prefabs/player.json: player.warnClips[2].line: no voice line \"shout_hands_upp\" in the files of "
                     "voices/speakers.json");
}

TEST(WithoutSpeech, OneWarningAndThePlaceholdersWithTheirCaptions) {
    platform::SpeechSynth::Instance().SetEnabled(false);
    VoiceLibrary& library = VoiceLibrary::Instance();
    library.Reset();
    // Capturing starts before MakeAll so its warning is counted; the same capture is checked again
    // after the room loads, to show that no second one follows.
    test_support::LogCapture log;
    library.MakeAll();
    EXPECT_EQ(log.Count(platform::Log::Level::Warning), 1) << "one line for the whole game";
    // With speech off, clips are not taken from the cache either, even if earlier tests filled it.
    EXPECT_EQ(library.synthesized() + library.cacheHits(), 0);
    for (const VoiceLibrary::Line& line : library.lines()) {
        const platform::AudioClipPtr clip = library.Clip(line.id);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->sampleRate, platform::AudioClip::kPlaceholderRate) << line.id;
        EXPECT_FLOAT_EQ(clip->length(), line.length) << line.id << " keeps its fixed length";
        EXPECT_EQ(clip->caption.text, line.text) << line.id << " still shows its subtitle";
        EXPECT_EQ(clip->overRadio, nullptr);
    }
    // The game is the same game: the test room builds and its shout is the placeholder.
    platform::Engine engine;
    content::SceneTable::RegisterAll(engine.scenes());
    std::string error;
    EXPECT_TRUE(engine.LoadSceneNow(content::SceneTable::kTestRoom, error)) << error;
    EXPECT_EQ(log.Count(platform::Log::Level::Warning), 1);
    // The synthesizer is shared by the whole process, so it is switched back on for the tests that
    // follow.
    voices_test::FreshLibrary();
}

}  // namespace
