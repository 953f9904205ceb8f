#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Text;
}
class Player;

// The mission's scoreboard. Suspects, civilians and interactables report arrests, kills,
// secured weapons, radio reports and unauthorized force to it; it places the bomb in bomb
// missions, notices the two ways a mission ends and shows the graded results.
class GameManager : public platform::Component {
public:
    PLATFORM_MESSAGES

    bool menu = false;
    int score = 0;
    float masterVolume = 1.0f;
    static platform::Ref<GameManager> instance;
    int noOfAgents = 0;
    int hostilesKilled = 0;
    int hostilesArrested = 0;
    int unAuthorizedForce = 0;
    int weaponsSecured = 0;
    platform::Ref<platform::GameObject> gameOverPanel;
    platform::Ref<platform::Text> hostilesKilledCount;
    platform::Ref<platform::Text> hostilesArrestedCount;
    platform::Ref<platform::Text> weaponsSecuredCount;
    platform::Ref<platform::Text> unAuthorizedForceCount;
    platform::Ref<Player> player;
    bool doOnce = true;
    platform::Ref<platform::Text> gun1Text;
    platform::Ref<platform::Text> gun2Text;
    bool bombMode = false;
    platform::Ref<platform::GameObject> c4;
    std::vector<platform::Ref<platform::Transform>> bombTransforms;
    platform::Ref<platform::Text> missionText;
    bool doOnce2 = true;
    platform::Ref<platform::GameObject> EndMissionPanel;
    platform::Ref<platform::Text> rating;
    platform::Ref<platform::Text> dollarText;
    std::string ratingKey;

    // The results were paid: later calls of ShowGameOverPanel only show the panel again.
    bool resultsPaid = false;

    // The scoreboard checks the mission's end after everything else has had its frame.
    int UpdateOrder() const override { return 1000; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void ShowGameOverPanel();
    void StopGame();
    void ResumeGame();
    void ChangeScene(int value);

    // The grade label for a score of an accomplished mission; empty above the top band, where
    // the label keeps the text the scene gave it.
    static const char* GradeFor(int score);
    // Dollars paid for a final score: score / 2.5 truncated toward zero, never negative.
    static int PayoutFor(int score);
    // Whether a new grade replaces the stored best one.
    static bool BeatsStoredGrade(const std::string& grade, const std::string& stored);
};
