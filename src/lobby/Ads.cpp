/*
 * Initialises the advertising service as soon as the component wakes and logs the outcome. Awake
 * calls InitializeAds, which picks the identifier, stores it in _gameId and registers this
 * component as the listener; the result then comes back through one of the two callbacks.
 */
#include "lobby/Ads.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/packages/AdvertisingService.h"

const platform::FieldTable& Ads::Fields() {
    static const platform::FieldTable table = platform::FieldTable::Of<Ads>("Ads")
                                                  .String("_androidGameId", &Ads::_androidGameId)
                                                  .String("_iOSGameId", &Ads::_iOSGameId)
                                                  .Bool("_testMode", &Ads::_testMode);
    return table;
}

const platform::MessageTable& Ads::Messages() {
    // InitializeAds is also reachable by message name, so it can be run again apart from Awake.
    static const platform::MessageTable table = platform::MessageTable().Add("InitializeAds", &Ads::InitializeAds);
    return table;
}

void Ads::Awake() { InitializeAds(); }

void Ads::InitializeAds() {
    platform::AdvertisingService& ads = platform::AdvertisingService::Of(gameObject().engine());
    // Only the iPhone takes the iOS identifier; every other platform, a desktop included, falls to
    // the Android one.
    _gameId = ads.platform == platform::RuntimePlatform::IPhonePlayer ? _iOSGameId : _androidGameId;
    ads.Initialize(_gameId, _testMode, this);
}

void Ads::OnInitializationComplete() { platform::Log::Dev(false, "Advertising initialisation complete."); }

// A failure is only logged: _gameId stays set and no new attempt is started from here.
void Ads::OnInitializationFailed(platform::AdsInitializationError error, const std::string& message) {
    platform::Log::Dev(false, std::string("Advertising initialisation failed: ") + platform::ToString(error) + " - " +
                                  message);
}
