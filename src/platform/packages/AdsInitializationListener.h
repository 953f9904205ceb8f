#pragma once

#include <string>

#include "platform/packages/AdsTypes.h"

namespace platform {

// Told how initialisation of the advertising service went (one report per Initialize).
class AdsInitializationListener {
public:
    virtual ~AdsInitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(AdsInitializationError error, const std::string& message) = 0;
};

}  // namespace platform
