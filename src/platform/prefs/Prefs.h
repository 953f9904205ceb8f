#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

class PrefsStore;

// The preference store as game code sees it: Prefs::GetInt("Dollars", 0) and friends, over
// the store the app installed at start. Without a store (a tool, a test that needs none)
// reads give the default and writes report failure; both leave a debug line.
class Prefs {
public:
    // Does not take ownership; pass nullptr before the store goes away.
    static void SetStore(PrefsStore* store);
    static PrefsStore* Store();

    static int GetInt(std::string_view key, int defaultValue);
    static float GetFloat(std::string_view key, float defaultValue);
    static std::string GetString(std::string_view key, std::string_view defaultValue);
    static bool HasKey(std::string_view key);

    // True once committed (see PrefsStore).
    static bool SetInt(std::string_view key, int value);
    static bool SetFloat(std::string_view key, float value);
    static bool SetString(std::string_view key, std::string_view value);

    // Runs writes (always exactly once) inside one write group on the current store and
    // commits it; true when everything was committed, false with no store.
    static bool WriteGroup(const std::function<void()>& writes);
};

}  // namespace platform
