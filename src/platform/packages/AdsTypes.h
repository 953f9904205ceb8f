#pragma once

#include <cstdint>

namespace platform {

// The platform the game believes it runs on. The advertising service answers with it, so the
// game's ad components pick their identifiers from it; tests set it.
enum class RuntimePlatform : int32_t { Desktop = 0, Android = 1, IPhonePlayer = 2 };

// Why initialisation failed.
enum class AdsInitializationError : int32_t {
    Unknown = 0,
    InternalError = 1,
    InvalidArgument = 2,
    AdBlockerDetected = 3,
};

// Why a unit failed to load.
enum class AdsLoadError : int32_t {
    Unknown = 0,
    InitializeFailed = 1,   // initialisation failed before this load could run
    InternalError = 2,
    InvalidArgument = 3,    // no such unit
    NoFill = 4,             // nothing to show right now
};

// Why a show failed.
enum class AdsShowError : int32_t {
    Unknown = 0,
    NotInitialized = 1,
    NotReady = 2,           // the unit is not loaded, or was used up by an earlier show
    InvalidArgument = 3,    // no such unit
    AlreadyShowing = 4,
    InternalError = 5,
};

// How a show ended.
enum class AdsShowCompletionState : int32_t {
    Skipped = 0,
    Completed = 1,
    Unknown = 2,            // it ended without an answer (the scene went away under it)
};

const char* ToString(AdsInitializationError error);

}  // namespace platform
