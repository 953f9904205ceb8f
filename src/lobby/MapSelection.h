#pragma once

#include <vector>

#include "lobby/LevelUnlock.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class GameObject;
class Text;
}  // namespace platform
class Currency;

// The lobby's map selection: two maps with three missions each, the best grade of each
// mission, five levels to buy for 500 dollars each, and Play, which loads the chosen mission.
class MapSelection : public platform::Component {
public:
    PLATFORM_MESSAGES

    static constexpr int kLevelPrice = 500;
    static constexpr int kLevelCount = 5;
    static constexpr int kDefaultScene = 2;

    bool opened = false;                                   // run time
    platform::Ref<platform::GameObject> mapSelection;      // the panel
    platform::Ref<platform::GameObject> SuburbPanel;
    platform::Ref<platform::GameObject> hospitalPanel;
    int sceneId = kDefaultScene;                           // run time: the scene Play loads
    platform::Ref<platform::Text> sub1Text;
    platform::Ref<platform::Text> sub2Text;
    platform::Ref<platform::Text> sub3Text;
    platform::Ref<platform::Text> hos1Text;
    platform::Ref<platform::Text> hos2Text;
    platform::Ref<platform::Text> hos3Text;
    std::vector<LevelUnlock> levelUnlock;                  // "Level1" .. "Level5"
    int levelIndex = 0;                                    // run time: bought last, read by nothing
    platform::Ref<platform::GameObject> watchAdPanel;
    Currency* currency = nullptr;                          // null takes the run's wallet
    platform::Ref<platform::Text> currencyText;

    void Awake() override;
    void Start() override;

    // --- bound to the lobby's buttons
    void OpenMapSelection();
    void AdditionalSelection(int value);
    void SuburbSelect();
    void HospitalSelected();
    void BackButton();
    void ChangeScene(int id);
    void Play();
    void UnlockMap(int value);
    void OpenPlayAdPanel();
    void ClosePlayAdPanel();

private:
    void ShowOwned(int level);
};
