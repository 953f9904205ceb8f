/*
 * Lays out a stack of subtitle rows and keeps them in step with the audio system's current lines.
 * BuildRows creates a band and a label per row and stores them in rows and bands. LateUpdate then
 * polls the subtitles and touches a row only when its line or the on/off switch has changed. What
 * a row last showed is kept in shown_, which starts out null to match the hidden bands.
 */
#include "platform/ui/SubtitleView.h"

#include <algorithm>
#include <string>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace platform {

void SubtitleView::BuildRows(float width, float rowHeight, int fontSize) {
    const int count = Subtitles::kMaxShown;
    for (int i = 0; i < count; ++i) {
        const std::string index = std::to_string(i + 1);
        GameObject* band = GameObject::Create("SubtitleBand" + index);
        band->transform().SetParent(&transform(), false);
        band->layer = gameObject().layer;
        // Row 0 sits highest: with three rows of 40 units, y runs 80, 40, 0. The band is 4 units
        // shorter than its slot, which leaves a gap between rows.
        const float y = rowHeight * static_cast<float>(count - 1 - i);
        band->AddComponent<RectTransform>()->Place({0.5f, 0.0f}, {width, rowHeight - 4.0f}, {0.0f, y});
        Image* backdrop = band->AddComponent<Image>();
        backdrop->color = {0.0f, 0.0f, 0.0f, 0.55f};
        backdrop->raycastTarget = false;
        GameObject* label = GameObject::Create("Subtitle" + index);
        label->transform().SetParent(&band->transform(), false);
        label->layer = gameObject().layer;
        label->AddComponent<RectTransform>()->Stretch();
        Text* text = label->AddComponent<Text>();
        text->fontSize = fontSize;
        text->alignment = Text::Alignment::MiddleCenter;
        text->raycastTarget = false;
        text->text.reserve(kTextCapacity);
        rows[static_cast<size_t>(i)] = text;
        bands[static_cast<size_t>(i)] = backdrop;
        band->SetActive(false);
    }
}

void SubtitleView::Awake() {
    for (const Ref<Text>& row : rows)
        if (Text* text = row.get()) text->text.reserve(kTextCapacity);
}

void SubtitleView::LateUpdate() {
    const Subtitles& lines = AudioSystem::Of(gameObject().engine()).subtitles();
    const bool on = lines.enabled;
    // Rows fill from the bottom: with one line on screen it sits in the lowest row.
    const int first = Subtitles::kMaxShown - lines.count();
    for (int row = 0; row < Subtitles::kMaxShown; ++row) {
        const size_t r = static_cast<size_t>(row);
        const AudioCaption* caption = on && row >= first ? lines.caption(row - first) : nullptr;
        // The clip's address serves only as an identity to compare; an empty row gives null.
        const void* which = caption ? lines.at(row - first).clip.get() : nullptr;
        if (which == shown_[r] && on == wasEnabled_) continue;
        shown_[r] = which;
        Text* text = rows[r].get();
        Image* band = bands[r].get();
        if (band) band->gameObject().SetActive(caption != nullptr);
        if (!text || !caption) continue;
        text->text.assign(caption->speaker);
        text->text.append(": ");
        // The min keeps the unsigned subtraction from wrapping when the speaker's name alone
        // exceeds the capacity. A 10-letter name plus the separator leaves 308 characters for the
        // words.
        text->text.append(caption->text, 0, kTextCapacity - std::min(kTextCapacity, text->text.size()));
        text->color = caption->color;
    }
    // Stored after the loop, since the rows compare against the previous frame's switch.
    wasEnabled_ = on;
}

}  // namespace platform
