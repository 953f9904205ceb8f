#pragma once

#include <string>

#include "platform/packages/AdsTypes.h"

namespace platform {

// Told how a load went (one report per Load).
class AdsLoadListener {
public:
    virtual ~AdsLoadListener() = default;
    virtual void OnAdsAdLoaded(const std::string& adUnitId) = 0;
    virtual void OnAdsFailedToLoad(const std::string& adUnitId, AdsLoadError error, const std::string& message) = 0;
};

}  // namespace platform
