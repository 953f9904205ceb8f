/*
 * Loads and shows a rewarded advertisement and adds the reward to the wallet when the service
 * reports it completed. Awake sets the unit and the wallet before Start asks for the first load.
 * ShowAd counts each request, and the failure and completion reports count it off again, which
 * ties each payment to a request.
 */
#include "lobby/RewardedAds.h"

#include "lobby/Currency.h"
#include "lobby/LobbyObjects.h"
#include "platform/core/Engine.h"
#include "platform/packages/AdvertisingService.h"

const platform::FieldTable& RewardedAds::Fields() {
    static const platform::FieldTable table = platform::FieldTable::Of<RewardedAds>("RewardedAds")
                                                  .String("_androidAdUnitId", &RewardedAds::_androidAdUnitId)
                                                  .String("_iOSAdUnitId", &RewardedAds::_iOSAdUnitId);
    return table;
}

const platform::MessageTable& RewardedAds::Messages() {
    static const platform::MessageTable table = platform::MessageTable()
                                                    .Add("LoadAd", &RewardedAds::LoadAd)
                                                    .Add("ShowAd", &RewardedAds::ShowAd);
    return table;
}

void RewardedAds::Awake() {
    if (!currency) currency = &gameObject().engine().Record<Currency>();
    _adUnitId = _androidAdUnitId;
}

void RewardedAds::Start() { LoadAd(); }

void RewardedAds::LoadAd() { platform::AdvertisingService::Of(gameObject().engine()).Load(_adUnitId, this); }

void RewardedAds::ShowAd() {
    // Counted before the call, so a report that arrives during Show already finds its request.
    ++unansweredShows_;
    platform::AdvertisingService::Of(gameObject().engine()).Show(_adUnitId, this);
}

void RewardedAds::OnAdsShowFailure(const std::string& adUnitId, platform::AdsShowError, const std::string&) {
    // Reports for other units are ignored, and the count cannot fall below zero.
    if (adUnitId == _adUnitId && unansweredShows_ > 0) --unansweredShows_;
}

// Pays once per show this component asked for: a second completion of the same show, or one
// for a show it never asked for, pays nothing.
void RewardedAds::OnAdsShowComplete(const std::string& adUnitId, platform::AdsShowCompletionState state) {
    if (adUnitId != _adUnitId || unansweredShows_ == 0) return;
    // Counted off before the state is checked, because a show that was not completed is also
    // finished and must not leave a claim for a later report.
    --unansweredShows_;
    if (state != platform::AdsShowCompletionState::Completed) return;
    // A balance of 120 becomes 170, is saved, and is then shown if the label exists.
    currency->dollars += kReward;
    currency->SaveCurrency();
    lobby::ShowNumber(currencyText, currency->dollars);
    LoadAd();
}
