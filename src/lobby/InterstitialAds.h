#pragma once

#include <string>

#include "platform/assets/FieldTable.h"
#include "platform/core/Component.h"
#include "platform/packages/AdsLoadListener.h"
#include "platform/packages/AdsShowListener.h"

// The interstitial advertisement: loaded once per scene, shown by its button, never reloaded.
class InterstitialAds : public platform::Component,
                        public platform::AdsLoadListener,
                        public platform::AdsShowListener {
public:
    PLATFORM_MESSAGES
    PLATFORM_FIELDS

    std::string _androidAdUnitId = "Interstitial_Android";
    std::string _iOsAdUnitId = "Interstitial_iOS";
    std::string _adUnitId;   // run time: the unit in use

    void Awake() override;
    void Start() override;

    void LoadAd();
    void ShowAd();   // bound to a button

    // Every report is let pass.
    void OnAdsAdLoaded(const std::string&) override {}
    void OnAdsFailedToLoad(const std::string&, platform::AdsLoadError, const std::string&) override {}
    void OnAdsShowFailure(const std::string&, platform::AdsShowError, const std::string&) override {}
    void OnAdsShowStart(const std::string&) override {}
    void OnAdsShowClick(const std::string&) override {}
    void OnAdsShowComplete(const std::string&, platform::AdsShowCompletionState) override {}
};
