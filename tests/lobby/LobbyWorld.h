/*
 * Gives lobby tests an engine, an in-memory preference store and helpers that make scene objects.
 * Prefs is shared by the whole process: the constructor points it at this world's store and the
 * destructor clears it. With two worlds alive the later one's store is in use, and destroying
 * either leaves Prefs with none.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lobby/Currency.h"
#include "lobby/PrefKeys.h"
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace lobbytest {

using namespace platform;

// An engine over an in-memory store, and the small scene objects the lobby screens point at.
struct LobbyWorld {
    // Declared before the engine so that it outlives it; wallet refers to the engine's record and
    // must come after the engine.
    std::unique_ptr<PrefsStore> store = PrefsStore::OpenInMemory();
    Engine engine;
    Currency& wallet = engine.Record<Currency>();

    LobbyWorld() { Prefs::SetStore(store.get()); }
    ~LobbyWorld() { Prefs::SetStore(nullptr); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(1.0f / 60.0f);
    }
    // Components are added after this returns, so on an inactive object they can be set up before
    // it is switched on.
    static GameObject* Object(const std::string& name, bool active = true) {
        GameObject* o = GameObject::Create(name);
        o->SetActive(active);
        return o;
    }
    static Text* Label(const std::string& name) { return Object(name)->AddComponent<Text>(); }
    static Button* ButtonObject(const std::string& name, bool interactable) {
        GameObject* o = Object(name);
        o->AddComponent<RectTransform>();
        o->AddComponent<Image>();
        Button* b = o->AddComponent<Button>();
        b->interactable = interactable;
        return b;
    }

    // Every key of the store's table that is present, in table order.
    static std::string StoredKeys() {
        std::vector<const char*> all = {PrefKeys::Dollars};
        for (const char* k : PrefKeys::Levels) all.push_back(k);
        for (const char* k : PrefKeys::Grades) all.push_back(k);
        for (const char* k : PrefKeys::Weapons) all.push_back(k);
        for (const char* k : PrefKeys::SwatColors) all.push_back(k);
        for (const char* k : {PrefKeys::QualityValue, PrefKeys::Sensitivity, PrefKeys::AimSensitivity}) all.push_back(k);
        // Joined by single spaces: with Dollars and Level4 stored the result is "Dollars Level4".
        // A key holding 0 still counts.
        std::string keys;
        for (const char* k : all)
            if (Prefs::HasKey(k)) keys += std::string(keys.empty() ? "" : " ") + k;
        return keys;
    }
};

}  // namespace lobbytest
