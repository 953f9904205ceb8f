#pragma once

#include <string>

#include "platform/assets/FieldTable.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/packages/AdsLoadListener.h"
#include "platform/packages/AdsShowListener.h"

namespace platform {
class Text;
}
class Currency;

// The rewarded advertisement: watched to the end it pays 50 dollars and loads the next one.
class RewardedAds : public platform::Component, public platform::AdsLoadListener, public platform::AdsShowListener {
public:
    PLATFORM_MESSAGES
    PLATFORM_FIELDS

    static constexpr int kReward = 50;

    std::string _androidAdUnitId = "Rewarded_Android";
    std::string _iOSAdUnitId = "Rewarded_iOS";   // not consulted: every platform takes the Android unit
    std::string _adUnitId;                       // run time: the unit in use
    Currency* currency = nullptr;                // null takes the run's wallet
    platform::Ref<platform::Text> currencyText;  // may be absent

    void Awake() override;
    void Start() override;

    void LoadAd();
    void ShowAd();   // bound to a button

    void OnAdsAdLoaded(const std::string&) override {}
    void OnAdsFailedToLoad(const std::string&, platform::AdsLoadError, const std::string&) override {}
    void OnAdsShowFailure(const std::string& adUnitId, platform::AdsShowError error, const std::string& message) override;
    void OnAdsShowStart(const std::string&) override {}
    void OnAdsShowClick(const std::string&) override {}
    void OnAdsShowComplete(const std::string& adUnitId, platform::AdsShowCompletionState state) override;

    // Shows asked for by this component that have had no final report yet.
    int unansweredShows() const { return unansweredShows_; }

private:
    int unansweredShows_ = 0;
};
