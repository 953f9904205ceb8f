/*
 * Checks when advertising pays the wallet, when a unit reloads and which identifiers each platform
 * gets. AdScene puts the three ad components on one object and lets them initialise and load;
 * Watch then shows the rewarded unit and ends it by closing or skipping. The tests step the engine
 * between asking for a show and checking its outcome.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LobbyWorld.h"
#include "lobby/Ads.h"
#include "lobby/InterstitialAds.h"
#include "lobby/RewardedAds.h"
#include "platform/core/Log.h"
#include "platform/packages/AdPlaceholder.h"
#include "platform/packages/AdvertisingService.h"
#include "platform/ui/Button.h"
#include "platform/ui/UISystem.h"
#include "support/LogCapture.h"

using namespace platform;
using lobbytest::LobbyWorld;

namespace {

struct AdScene : LobbyWorld {
    AdvertisingService& service = AdvertisingService::Of(engine);
    Ads* ads = nullptr;
    RewardedAds* rewarded = nullptr;
    InterstitialAds* interstitial = nullptr;

    explicit AdScene(RuntimePlatform platform = RuntimePlatform::Desktop, bool label = true) {
        service.platform = platform;
        // Kept inactive until the game ids and the optional label are set, so the components come
        // to life with them in place.
        GameObject* o = Object("Ads", false);
        ads = o->AddComponent<Ads>();
        ads->_androidGameId = "android-game";
        ads->_iOSGameId = "ios-game";
        rewarded = o->AddComponent<RewardedAds>();
        if (label) rewarded->currencyText = Label("Dollars");
        interstitial = o->AddComponent<InterstitialAds>();
        o->SetActive(true);
        Step(3);   // initialised and both units loaded
    }
    // Shows the rewarded unit and ends the show as asked.
    void Watch(bool toTheEnd) {
        rewarded->ShowAd();
        Step();
        if (toTheEnd) {
            // A step is 1/60 s, so this covers the whole show plus two frames: a showSeconds of 5
            // would give 302.
            Step(static_cast<int>(service.showSeconds * 60.0f) + 2);
            service.Close();
        } else {
            service.Skip();
        }
        Step(2);
    }
};

TEST(LobbyAds, AWatchedRewardedAdPaysFiftyOnceStoresAndReloads) {
    AdScene s;
    s.wallet.dollars = 20;
    s.Watch(true);
    EXPECT_EQ(s.wallet.dollars, 70);
    EXPECT_EQ(Prefs::GetInt(PrefKeys::Dollars, -1), 70);
    EXPECT_EQ(s.rewarded->currencyText->text, "70");
    EXPECT_EQ(s.service.StateOf("Rewarded_Android"), AdvertisingService::UnitState::Ready) << "reloaded";
    s.Watch(true);
    EXPECT_EQ(s.wallet.dollars, 120);

    // A duplicated or a foreign completion report pays nothing.
    s.rewarded->OnAdsShowComplete("Rewarded_Android", AdsShowCompletionState::Completed);
    s.rewarded->OnAdsShowComplete("Rewarded_iOS", AdsShowCompletionState::Completed);
    EXPECT_EQ(s.wallet.dollars, 120);
    // Both shows were already answered, so the extra reports must leave the count at 0 rather than
    // push it below.
    EXPECT_EQ(s.rewarded->unansweredShows(), 0);
}

TEST(LobbyAds, ASkippedOrFailedShowNeitherPaysNorReloads) {
    AdScene s;
    s.wallet.dollars = 5;
    s.Watch(false);
    EXPECT_EQ(s.wallet.dollars, 5);
    EXPECT_FALSE(Prefs::HasKey(PrefKeys::Dollars));
    EXPECT_EQ(s.service.StateOf("Rewarded_Android"), AdvertisingService::UnitState::UsedUp);
    s.Watch(true);   // used up: the show fails at once
    EXPECT_EQ(s.wallet.dollars, 5);
    EXPECT_EQ(s.rewarded->unansweredShows(), 0);

    // A show asked for before the unit is ready fails too, and a later completion of someone
    // else's show does not pay for it.
    AdScene early;
    // The unit was ready after the constructor; a fresh load with no step before ShowAd makes the
    // show come too early.
    early.rewarded->LoadAd();
    early.rewarded->ShowAd();
    early.Step(2);
    early.rewarded->OnAdsShowComplete("Rewarded_Android", AdsShowCompletionState::Completed);
    EXPECT_EQ(early.wallet.dollars, 0);
}

TEST(LobbyAds, PlatformsPickTheirIdentifiersButTheRewardedUnitIsAlwaysAndroids) {
    for (RuntimePlatform p : {RuntimePlatform::Desktop, RuntimePlatform::Android, RuntimePlatform::IPhonePlayer}) {
        AdScene s(p);
        const bool iOS = p == RuntimePlatform::IPhonePlayer;
        EXPECT_EQ(s.ads->_gameId, iOS ? "ios-game" : "android-game");
        EXPECT_EQ(s.service.gameId(), s.ads->_gameId);
        EXPECT_TRUE(s.service.testMode());
        EXPECT_EQ(s.interstitial->_adUnitId, iOS ? "Interstitial_iOS" : "Interstitial_Android");
        EXPECT_EQ(s.rewarded->_adUnitId, "Rewarded_Android");
    }
}

TEST(LobbyAds, TheInterstitialLoadsOnceAndIsNotReloadedAfterItsShow) {
    AdScene s;
    EXPECT_EQ(s.service.StateOf("Interstitial_Android"), AdvertisingService::UnitState::Ready);
    s.interstitial->ShowAd();
    s.Step();
    // Even a skipped show uses the unit up, and with no reload the second ShowAd below has nothing
    // to show.
    s.service.Skip();
    s.Step(3);
    EXPECT_EQ(s.service.StateOf("Interstitial_Android"), AdvertisingService::UnitState::UsedUp);
    s.interstitial->ShowAd();
    s.Step(2);
    EXPECT_FALSE(s.service.showing());
}

TEST(LobbyAds, PaysWithoutALabelAndWhileTheGameIsPaused) {
    AdScene s(RuntimePlatform::Desktop, false);
    // Stopped only after the units have loaded, so the show alone runs under the pause. The scale
    // is a static setting, so it is put back for the tests that follow.
    Time::SetTimeScale(0.0f);
    s.Watch(true);
    Time::SetTimeScale(1.0f);
    EXPECT_EQ(s.wallet.dollars, 50);
    EXPECT_EQ(Prefs::GetInt(PrefKeys::Dollars, -1), 50);
}

TEST(LobbyAds, ADestroyedRewardedComponentIsNotPaidForItsShow) {
    AdScene s;
    s.rewarded->ShowAd();
    s.Step();
    // The component goes while its show is still running. The 400 frames are about 6.7 s, after
    // which Close ends a show whose owner is gone; rewarded must not be used from here on.
    platform::Destroy(s.rewarded);
    s.Step();
    s.Step(400);
    s.service.Close();
    s.Step(2);
    EXPECT_EQ(s.wallet.dollars, 0);
}

TEST(LobbyAds, InitialisationIsLoggedEitherWay) {
    test_support::LogCapture log(test_support::LogCapture::Debug::On);
    {
        AdScene ok;
    }
    {
        // A bare LobbyWorld, because AdScene activates its object and steps in its constructor,
        // leaving no moment to arrange the failure first.
        LobbyWorld w;
        AdvertisingService::Of(w.engine).FailInitialization(AdsInitializationError::InternalError, "down");
        GameObject* o = LobbyWorld::Object("Ads", false);
        o->AddComponent<Ads>()->_androidGameId = "g";
        o->SetActive(true);
        w.Step(2);
    }
    EXPECT_TRUE(log.Contains("initialisation complete"));
    EXPECT_TRUE(log.Contains("INTERNAL_ERROR - down"));
}

}  // namespace
