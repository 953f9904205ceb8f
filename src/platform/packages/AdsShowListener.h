#pragma once

#include <string>

#include "platform/packages/AdsTypes.h"

namespace platform {

// Told how a show goes: a failure, or a start, any clicks and then exactly one completion.
class AdsShowListener {
public:
    virtual ~AdsShowListener() = default;
    virtual void OnAdsShowFailure(const std::string& adUnitId, AdsShowError error, const std::string& message) = 0;
    virtual void OnAdsShowStart(const std::string& adUnitId) = 0;
    virtual void OnAdsShowClick(const std::string& adUnitId) = 0;
    virtual void OnAdsShowComplete(const std::string& adUnitId, AdsShowCompletionState state) = 0;
};

}  // namespace platform
