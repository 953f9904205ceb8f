/*
 * Loads one advertisement at the scene's start and shows it on request. Awake chooses the unit for
 * the platform, Start loads it, and ShowAd later asks for the same unit, so _adUnitId must be
 * settled before either request goes out.
 */
#include "lobby/InterstitialAds.h"

#include "platform/core/Engine.h"
#include "platform/packages/AdvertisingService.h"

const platform::FieldTable& InterstitialAds::Fields() {
    static const platform::FieldTable table = platform::FieldTable::Of<InterstitialAds>("InterstitialAds")
                                                  .String("_androidAdUnitId", &InterstitialAds::_androidAdUnitId)
                                                  .String("_iOsAdUnitId", &InterstitialAds::_iOsAdUnitId);
    return table;
}

const platform::MessageTable& InterstitialAds::Messages() {
    static const platform::MessageTable table = platform::MessageTable()
                                                    .Add("LoadAd", &InterstitialAds::LoadAd)
                                                    .Add("ShowAd", &InterstitialAds::ShowAd);
    return table;
}

void InterstitialAds::Awake() {
    const bool iOS = platform::AdvertisingService::Of(gameObject().engine()).platform ==
                     platform::RuntimePlatform::IPhonePlayer;
    // Any platform other than the iPhone uses the Android unit.
    _adUnitId = iOS ? _iOsAdUnitId : _androidAdUnitId;
}

// Loading waits for Start because Awake has filled in _adUnitId by then.
void InterstitialAds::Start() { LoadAd(); }

void InterstitialAds::LoadAd() { platform::AdvertisingService::Of(gameObject().engine()).Load(_adUnitId, this); }

// Passes this object as the show listener; its callbacks are empty, so the outcome changes nothing
// here.
void InterstitialAds::ShowAd() { platform::AdvertisingService::Of(gameObject().engine()).Show(_adUnitId, this); }
