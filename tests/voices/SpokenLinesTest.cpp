// Subtitles, and the rules tied to a clip's length following the real speech.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/SceneTable.h"
#include "content/VoiceLibrary.h"
#include "interaction/Report.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingMixer.h"
#include "platform/audio/SpeechCache.h"
#include "platform/audio/Subtitles.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Image.h"
#include "platform/ui/SubtitleView.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "squad/SquadRig.h"
#include "voices/VoicesEnvironment.h"

namespace {

using content::VoiceLibrary;
using platform::AudioClip;
using platform::AudioClipPtr;
using platform::AudioSystem;
using platform::Subtitles;

AudioClipPtr Captioned(const std::string& speaker, const std::string& text, float seconds) {
    // The caption is set on a copy, so the clip that Placeholder returned is left without words.
    auto clip = std::make_shared<AudioClip>(*AudioClip::Placeholder(text, seconds));
    clip->caption = {speaker, text, platform::Color::red()};
    return clip;
}

TEST(Subtitles, AtMostThreeNewestLastEachForItsClipsLength) {
    Subtitles lines;
    const AudioClipPtr a = Captioned("You", "one", 0.25f), b = Captioned("Officer 1", "two", 0.5f),
                       c = Captioned("Officer 2", "three", 0.5f), d = Captioned("Command", "four", 0.5f);
    lines.Show(AudioClip::Placeholder("footstep", 0.2f), 0.2);
    EXPECT_EQ(lines.count(), 0) << "a clip without words shows nothing";
    // Three captions fill the display without pushing any out. The wordless clip shown before them
    // must not have used up a place, or "one" would already be gone.
    for (const AudioClipPtr& clip : {a, b, c}) lines.Show(clip, clip->length());
    ASSERT_EQ(lines.count(), 3);
    EXPECT_EQ(lines.caption(0)->text, "one");
    EXPECT_EQ(lines.caption(2)->text, "three");
    lines.Show(d, d->length());
    ASSERT_EQ(lines.count(), 3);
    EXPECT_EQ(lines.caption(0)->text, "two") << "the oldest made room";
    EXPECT_EQ(lines.caption(2)->text, "four");
    EXPECT_EQ(lines.caption(3), nullptr);

    // A quarter-second line at 1/32 s frames: on screen for exactly 8 frames, as its voice.
    Subtitles one;
    one.Show(a, a->length());
    // Seven steps reach 7/32 = 0.21875 s, with the line still showing, and the eighth reaches 0.25
    // s and ends it. Both numbers are exact in binary, so no rounding can move the end by a frame.
    for (int frame = 1; frame < 8; ++frame) {
        one.Advance(1.0 / 32.0);
        EXPECT_EQ(one.count(), 1) << frame;
    }
    one.Advance(1.0 / 32.0);
    EXPECT_EQ(one.count(), 0);
}

// The test room with real speech: the shout's volume is large for exactly its clip's length,
// which is the length the cache holds, and its subtitle shows in the bottom row until then.
TEST(SpokenLines, TheShoutFollowsItsSpokenClipAndItsSubtitleLeavesWithIt) {
    voices_test::FreshLibrary();
    platform::Engine engine;
    content::SceneTable::RegisterAll(engine.scenes());
    std::string error;
    ASSERT_TRUE(engine.LoadSceneNow(content::SceneTable::kTestRoom, error)) << error;
    constexpr float dt = 1.0f / 32.0f;
    engine.Step(dt);
    platform::GameObject* body = engine.FindWithTag("Player");
    ASSERT_NE(body, nullptr);
    Player& player = *body->GetComponent<Player>();
    platform::BoxCollider& box = *player.warnAudioCollider;
    platform::RecordingMixer& mixer = *AudioSystem::Of(engine).recording();

    player.Warn();
    const platform::RecordingMixer::Play* shout = mixer.Last();
    ASSERT_NE(shout, nullptr);
    // The test does not fix which line is shouted; it takes the name the mixer recorded and looks
    // the clip up by it.
    const AudioClipPtr clip = VoiceLibrary::Instance().Clip(shout->clip);
    ASSERT_NE(clip, nullptr) << shout->clip << " is a voice line";
    EXPECT_EQ(clip->sampleRate, VoiceLibrary::kRate);
    // What plays is what the cache holds.
    std::vector<float> cached;
    const VoiceLibrary::Speaker& you = VoiceLibrary::Instance().speakers()[0];
    // A separate cache object asks for the same text, voice, pitch and speed with the radio flag
    // off. A Cache result means the entry was already stored under that very key; a difference in
    // any of these parts would render anew and fail here.
    platform::SpeechCache cache = platform::SpeechCache::ForSynth();
    EXPECT_EQ(cache.Get({clip->caption.text, you.voice, you.pitch, you.speed, false}, VoiceLibrary::kRate, cached),
              platform::SpeechCache::Source::Cache);
    EXPECT_EQ(cached, clip->samples);
    EXPECT_FLOAT_EQ(shout->clipLength, clip->length());

    platform::GameObject* view = platform::GameObject::Find("Subtitles");
    ASSERT_NE(view, nullptr) << "the HUD has the subtitle rows";
    platform::Text& bottom = *view->GetComponent<platform::SubtitleView>()->rows[2];
    platform::GameObject* row = &bottom.gameObject();
    int large = 0;
    // The limit of 400 frames, 12.5 s, ends the loop if the box never shrinks. The count then
    // brackets the clip's length: a clip of 1.01 s needs 33 steps, as 33/32 = 1.03125 has passed
    // it and 32/32 has not. The small tolerance covers float rounding at a length that falls on a
    // frame.
    while (box.size.x > 0.0f && large < 400) {
        engine.Step(dt);
        ++large;
        const bool sounding = AudioSystem::Of(engine).subtitles().count() == 1;
        // The size is read again because the step may just have shrunk the box. In that last frame
        // the subtitle may be there or gone, so it is not checked.
        if (box.size.x > 0.0f) {
            EXPECT_TRUE(sounding) << "frame " << large;
            EXPECT_EQ(bottom.text, "You: " + clip->caption.text) << "frame " << large;
            EXPECT_TRUE(row->transform().parent()->gameObject().activeSelf());
        }
    }
    // Large through the frame the clip's length is reached, and no longer.
    EXPECT_GE(large * dt, clip->length() - 1e-4f);
    EXPECT_LT((large - 1) * dt, clip->length() + 1e-4f);
    // One more step lets the subtitle and its row catch up with the box, whichever of them was
    // updated first.
    engine.Step(dt);
    EXPECT_EQ(AudioSystem::Of(engine).subtitles().count(), 0);
    EXPECT_FALSE(row->transform().parent()->gameObject().activeSelf()) << "the row hides when its line has ended";
}

// An order, the officer's answer after it, and a report with command's answer: each waits for
// the length of the spoken clip before it, and each shows its speaker.
TEST(SpokenLines, AnOrderAndAReportWaitForTheirSpokenClips) {
    voices_test::FreshLibrary();
    VoiceLibrary& library = VoiceLibrary::Instance();
    squad_test::SquadWorld w;
    w.Frames(2);
    // With a single clip in each list the choice is certain, so the loop below can wait for a
    // known name and compare with a known length.
    w.manager->followMeClips = {library.Clip("order_follow_me")};
    w.manager->gotItClips = {library.Clip("swat_copy")};
    const AudioClipPtr order = w.manager->followMeClips[0];
    const Subtitles& lines = AudioSystem::Of(w.engine).subtitles();

    w.manager->FollowPlayerOnClick();
    ASSERT_EQ(lines.count(), 1);
    EXPECT_EQ(lines.caption(0)->speaker, "You");
    int frames = 0;
    // The answer's arrival is counted in frames from the click, again with a limit so that a
    // missing answer fails instead of hanging. The checks after the loop allow it neither before
    // the order has ended nor more than one frame late.
    while (!w.mixer().Played("swat_copy") && frames < 400) {
        w.Frames(1);
        ++frames;
    }
    EXPECT_GE(frames * squad_test::kDt, order->length() - 1e-4f);
    EXPECT_LT((frames - 1) * squad_test::kDt, order->length() + 1e-4f);
    // The order's own caption may or may not have left by now, so only the newest is examined. At
    // least one must exist, since its index is count - 1.
    ASSERT_GE(lines.count(), 1);
    EXPECT_EQ(lines.caption(lines.count() - 1)->text, "Copy that.");
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix
    // and accepts any officer's number.
    EXPECT_EQ(lines.caption(lines.count() - 1)->speaker.rfind("Officer", 0), 0u);

    platform::GameObject* radio = platform::GameObject::Create("ReportPoint");
    platform::AudioSource* source = radio->AddComponent<platform::AudioSource>();
    source->playOnAwake = false;
    Report* report = radio->AddComponent<Report>();
    report->hostile = true;
    report->isAlive = true;
    report->hostileArrestedClips = {library.Clip("radio_suspect_secured")};
    report->radioClips = {library.Clip("radio_roger")};
    report->audioSource = source;
    report->canInteract = true;
    report->BaseInteract();
    EXPECT_EQ(lines.caption(lines.count() - 1)->text, "Suspect secured.");
    // The count starts over because command's answer is timed from the report's clip, not from the
    // order.
    frames = 0;
    while (!w.mixer().Played("radio_roger") && frames < 400) {
        w.Frames(1);
        ++frames;
    }
    const float said = report->hostileArrestedClips[0]->length();
    EXPECT_GE(frames * squad_test::kDt, said - 1e-4f);
    EXPECT_LT((frames - 1) * squad_test::kDt, said + 1e-4f);
    EXPECT_EQ(lines.caption(lines.count() - 1)->speaker, "Command");
}

// An officer answers in his own voice: the first officer's line, over the radio from behind the
// wall, and the second officer's once the first is down.
TEST(SpokenLines, AnOfficerOutOfSightAnswersOverTheRadioInHisOwnVoice) {
    squad_test::SquadWorld w;
    // The rig's wall is for navigation only; here it also stands in the way of the eyes.
    platform::GameObject* wall = platform::GameObject::Find("wall");
    ASSERT_NE(wall, nullptr);
    // The collider gives sight checks something to hit.
    wall->AddComponent<platform::BoxCollider>()->size = {0.2f, 3.0f, 10.0f};
    w.Frames(2);
    auto first = std::make_shared<AudioClip>(*Captioned("Officer 1", "Copy that.", 0.5f));
    first->name = "copy_one";
    // The copy is taken before overRadio is set, so the radio clip keeps Officer 1's caption but
    // has no radio version of its own. The links run one way, from first to radio and to second,
    // so the shared pointers form no cycle.
    auto radio = std::make_shared<AudioClip>(*first);
    radio->name = "copy_one_radio";
    first->overRadio = radio;
    auto second = std::make_shared<AudioClip>(*Captioned("Officer 2", "Copy that.", 0.6f));
    second->name = "copy_two";
    first->otherVoices = {second};
    w.manager->gotItClips = {first};
    w.manager->replySightMask = 1u;  // Default: the wall between the rooms

    w.manager->SwatSpeak1();
    EXPECT_STREQ(w.mixer().Last()->clip.c_str(), "copy_one") << "beside the player: his own voice, no radio";
    // No frame runs between the move and the reply, so the choice has to rest on where the officer
    // stands at the call.
    w.ai(0)->transform().SetPosition({16.0f, 0.0f, 5.0f});
    w.manager->SwatSpeak1();
    EXPECT_STREQ(w.mixer().Last()->clip.c_str(), "copy_one_radio") << "behind the wall: over the radio";
    // He stays behind the wall and only the mask changes. An empty mask matches no layer, so the
    // wall no longer counts as hiding him.
    w.manager->replySightMask = 0u;
    w.manager->SwatSpeak1();
    EXPECT_STREQ(w.mixer().Last()->clip.c_str(), "copy_one") << "with nothing that hides him, he is always heard";
    // The manager's list still holds only the first officer's clip, so the second voice can be
    // reached only through its otherVoices. The mask is still 0, which keeps the radio out of this
    // last choice.
    w.ai(0)->TakeDamage(500.0f);
    w.Frames(2);
    w.manager->SwatSpeak1();
    EXPECT_STREQ(w.mixer().Last()->clip.c_str(), "copy_two") << "the second officer answers in his voice";
    EXPECT_EQ(AudioSystem::Of(w.engine).subtitles().caption(AudioSystem::Of(w.engine).subtitles().count() - 1)->speaker,
              "Officer 2");
}

}  // namespace
