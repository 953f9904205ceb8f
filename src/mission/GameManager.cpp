/*
 * Turns the mission's tallies into an end screen, a grade and a payout. Awake publishes the shared
 * instance, fills in the loadout names and places the bomb. Update watches for a dead player,
 * which leads to the results after a delay, and for the agent count running out, which opens the
 * end panel. ShowGameOverPanel, reached from that delay or through StopGame, scores and pays once,
 * then stops time until ResumeGame.
 */
#include "mission/GameManager.h"

#include <string>

#include "foundation/StartUpInventory.h"
#include "lobby/Currency.h"
#include "lobby/PrefKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/math/Color.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"
#include "player/Player.h"

platform::Ref<GameManager> GameManager::instance;

const platform::MessageTable& GameManager::Messages() {
    static const platform::MessageTable table = platform::MessageTable()
                                                    .Add("ShowGameOverPanel", &GameManager::ShowGameOverPanel)
                                                    .Add("StopGame", &GameManager::StopGame)
                                                    .Add("ResumeGame", &GameManager::ResumeGame)
                                                    .Add("ChangeScene", &GameManager::ChangeScene);
    return table;
}

void GameManager::Awake() {
    // A manager of an unloaded scene no longer counts: the Ref reads null once it is gone.
    if (!instance) instance = this;
    const StartUpInventory& loadout = gameObject().engine().Record<StartUpInventory>();
    if (gun1Text) gun1Text->text = loadout.primaryItem;
    if (gun2Text) gun2Text->text = loadout.secondaryItem;
    if (bombMode && c4 && !bombTransforms.empty()) {
        const int pick = platform::Random::Range(0, static_cast<int>(bombTransforms.size()));
        if (const platform::Ref<platform::Transform>& place = bombTransforms[static_cast<size_t>(pick)])
            c4->transform().SetPosition(place->position());
    }
}

void GameManager::OnDestroy() {
    // A second manager never took the slot, so its end must not clear the first one's.
    if (instance == this) instance = nullptr;
}

void GameManager::Update() {
    // doOnce lets one death schedule one call; without it each frame of the delay would add
    // another.
    if (player && !player->isAlive && doOnce) {
        doOnce = false;
        Invoke("ShowGameOverPanel", 1.0f);
    }
    // In bomb mode a c4 that still exists keeps the panel closed even with no agents left. Once
    // the Ref reads null, the count alone decides.
    if ((!bombMode || !c4) && noOfAgents <= 0) {
        if (EndMissionPanel) EndMissionPanel->SetActive(true);
    }
}

// A bound belongs to the band above it: 299 is E, 300 is D, 699 is A and 700 gives the empty
// string.
const char* GameManager::GradeFor(int value) {
    if (value < 300) return "E";
    if (value < 400) return "D";
    if (value < 500) return "C";
    if (value < 600) return "B";
    if (value < 700) return "A";
    return "";
}

// For example, 299 / 2.5 is 119.6 and pays 119, while a score of -50 pays 0.
int GameManager::PayoutFor(int value) {
    const double payout = static_cast<double>(value) / 2.5;
    return payout > 0.0 ? static_cast<int>(payout) : 0;
}

bool GameManager::BeatsStoredGrade(const std::string& grade, const std::string& stored) {
    if (stored.empty() || stored == PrefKeys::NoGrade) return true;
    if (grade.empty()) return false;  // nothing to compare
    // Letters nearer to A have smaller codes, so "A" replaces "B" while an equal grade does not.
    // Only the first character counts.
    return static_cast<unsigned char>(grade[0]) < static_cast<unsigned char>(stored[0]);
}

void GameManager::ShowGameOverPanel() {
    // The formula is added to score and the payout to the wallet, so a second pass would count
    // both twice.
    if (!resultsPaid) {
        resultsPaid = true;
        if (hostilesArrestedCount) hostilesArrestedCount->text = std::to_string(hostilesArrested);
        if (hostilesKilledCount) hostilesKilledCount->text = std::to_string(hostilesKilled);
        if (weaponsSecuredCount) weaponsSecuredCount->text = std::to_string(weaponsSecured);
        if (unAuthorizedForceCount) unAuthorizedForceCount->text = std::to_string(unAuthorizedForce);

        // In 64 bits, so that absurd tallies cannot overflow; the score stays a 32-bit value.
        const long long formula = 50LL * hostilesArrested + 15LL * hostilesKilled + 10LL * weaponsSecured -
                                  150LL * unAuthorizedForce;
        // From a score of 0, 8 arrests, 4 kills and 5 weapons give 400 + 60 + 50 = 510: grade B if
        // no agents are left, and a payout of 204.
        const long long total = static_cast<long long>(score) + formula;
        score = total > INT32_MAX ? INT32_MAX : (total < INT32_MIN ? INT32_MIN : static_cast<int>(total));

        std::string grade;
        if (noOfAgents <= 0) {
            if (missionText) {
                missionText->text = "MISSION ACCOMPLISHED";
                missionText->color = platform::Color::FromBytes(98, 166, 99);
            }
            const char* band = GradeFor(score);
            if (rating && band[0] != '\0') rating->text = band;
        } else {
            if (missionText) {
                missionText->text = "MISSION FAILED";
                missionText->color = platform::Color::FromBytes(123, 45, 38);
            }
            if (rating) rating->text = "F";
        }
        // Read back from the label, because above the top band it still shows its earlier text.
        // Without a label the band itself is used.
        grade = rating ? rating->text : std::string(noOfAgents <= 0 ? GradeFor(score) : "F");

        const int payout = PayoutFor(score);
        if (dollarText) dollarText->text = std::to_string(payout);
        Currency& wallet = gameObject().engine().Record<Currency>();
        wallet.dollars += payout;

        // The best grade and the dollars are committed together: a crash keeps both or neither.
        const std::string stored = platform::Prefs::GetString(ratingKey, PrefKeys::NoGrade);
        // Without a key there is nowhere to keep the grade, but the dollars are still saved.
        const bool storeGrade = !ratingKey.empty() && BeatsStoredGrade(grade, stored);
        platform::Prefs::WriteGroup([&] {
            if (storeGrade) platform::Prefs::SetString(ratingKey, grade);
            wallet.SaveCurrency();
        });
    }
    if (gameOverPanel) gameOverPanel->SetActive(true);
    platform::Time::SetTimeScale(0.0f);
}

void GameManager::StopGame() { ShowGameOverPanel(); }

void GameManager::ResumeGame() { platform::Time::SetTimeScale(1.0f); }

void GameManager::ChangeScene(int value) { gameObject().engine().LoadScene(value); }
