/*
 * Forwards static preference calls to the one store held in a file-wide pointer, so callers need
 * no store object of their own. Each read, write or group tests that pointer first: when it is
 * null the call falls back to the default or false, otherwise the store's own result comes back
 * unchanged. SetStore therefore has to run before the first write that should be kept.
 */
#include "platform/prefs/Prefs.h"

#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/PrefsWriteGroup.h"

namespace platform {

namespace {

// Read and replaced without a lock; the store's SQLite connection is opened without mutexes too,
// so keep all use on the main thread.
PrefsStore* g_store = nullptr;

// Only builds the message when someone is listening: reads may run every frame.
void NoStore(const char* operation, std::string_view key) {
    if (!Log::DebugEnabled()) return;
    Log::Debug(std::string("prefs: no store installed; ") + operation + " '" + std::string(key) + "' ignored");
}

}  // namespace

void Prefs::SetStore(PrefsStore* store) { g_store = store; }

PrefsStore* Prefs::Store() { return g_store; }

int Prefs::GetInt(std::string_view key, int defaultValue) {
    if (g_store == nullptr) {
        NoStore("GetInt", key);
        return defaultValue;
    }
    return g_store->GetInt(key, defaultValue);
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    if (g_store == nullptr) {
        NoStore("GetFloat", key);
        return defaultValue;
    }
    return g_store->GetFloat(key, defaultValue);
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    if (g_store == nullptr) {
        NoStore("GetString", key);
        return std::string(defaultValue);
    }
    return g_store->GetString(key, defaultValue);
}

bool Prefs::HasKey(std::string_view key) {
    if (g_store == nullptr) {
        NoStore("HasKey", key);
        return false;
    }
    return g_store->HasKey(key);
}

bool Prefs::SetInt(std::string_view key, int value) {
    if (g_store == nullptr) {
        NoStore("SetInt", key);
        return false;
    }
    return g_store->SetInt(key, value);
}

bool Prefs::SetFloat(std::string_view key, float value) {
    if (g_store == nullptr) {
        NoStore("SetFloat", key);
        return false;
    }
    return g_store->SetFloat(key, value);
}

bool Prefs::SetString(std::string_view key, std::string_view value) {
    if (g_store == nullptr) {
        NoStore("SetString", key);
        return false;
    }
    return g_store->SetString(key, value);
}

bool Prefs::WriteGroup(const std::function<void()>& writes) {
    if (g_store == nullptr) {
        NoStore("WriteGroup", "");
        // The callback may do more than write preferences, so it runs even here; a SetInt inside
        // it finds no store either and returns false.
        if (writes) writes();
        return false;
    }
    return g_store->WriteGroup(writes);
}

}  // namespace platform
