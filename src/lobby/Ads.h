#pragma once

#include <string>

#include "platform/assets/FieldTable.h"
#include "platform/core/Component.h"
#include "platform/packages/AdsInitializationListener.h"

// Starts the advertising service with the game's identifier for the platform it runs on.
class Ads : public platform::Component, public platform::AdsInitializationListener {
public:
    PLATFORM_MESSAGES
    PLATFORM_FIELDS

    std::string _androidGameId;
    std::string _iOSGameId;
    bool _testMode = true;
    std::string _gameId;     // run time: the identifier in use

    void Awake() override;
    void InitializeAds();

    void OnInitializationComplete() override;
    void OnInitializationFailed(platform::AdsInitializationError error, const std::string& message) override;
};
