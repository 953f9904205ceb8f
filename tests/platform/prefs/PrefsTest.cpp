/*
 * Checks that the static Prefs calls go to the store installed with SetStore, and that without one
 * reads give the default and writes report failure. The installed pointer and the debug switch
 * outlive a single test, so the fixture puts both back.
 */
#include "platform/prefs/Prefs.h"

#include "platform/prefs/PrefsStore.h"

#include "PrefsTestSupport.h"

#include <gtest/gtest.h>

using platform::Log;
using platform::Prefs;
using platform::PrefsStore;
using prefs_test::LogCapture;

namespace {

class PrefsFacade : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so a later test does not inherit a pointer to a store
    // that was local to this one.
    void TearDown() override {
        Prefs::SetStore(nullptr);
        Log::SetDebugEnabled(false);
    }
};

TEST_F(PrefsFacade, WithoutAStoreReadsGiveTheDefaultAndWritesFail) {
    Prefs::SetStore(nullptr);
    Log::SetDebugEnabled(true);
    LogCapture log;
    EXPECT_EQ(Prefs::GetInt("Dollars", 12), 12);
    EXPECT_EQ(Prefs::GetFloat("Sensitivity", 0.5f), 0.5f);
    EXPECT_EQ(Prefs::GetString("SuburbHostage", "-"), "-");
    EXPECT_FALSE(Prefs::HasKey("Dollars"));
    EXPECT_FALSE(Prefs::SetInt("Dollars", 1));
    EXPECT_FALSE(Prefs::SetFloat("Sensitivity", 1.0f));
    EXPECT_FALSE(Prefs::SetString("SuburbHostage", "A"));
    bool ran = false;
    EXPECT_FALSE(Prefs::WriteGroup([&] { ran = true; }));
    // The callback runs even though the group fails, so its other effects still happen without a
    // store.
    EXPECT_TRUE(ran);
    // Three reads, HasKey, three writes and WriteGroup make 8; the callback makes no Prefs call
    // and adds none.
    ASSERT_EQ(log.lines.size(), 8u);
    for (const auto& line : log.lines) EXPECT_EQ(line.level, Log::Level::Debug);
    EXPECT_NE(log.lines[0].text.find("Dollars"), std::string::npos);

    // With debug lines off, nothing is written out.
    Log::SetDebugEnabled(false);
    log.lines.clear();
    EXPECT_EQ(Prefs::GetInt("Dollars", 3), 3);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(PrefsFacade, ForwardsToTheInstalledStore) {
    auto store = PrefsStore::OpenInMemory();
    Prefs::SetStore(store.get());
    EXPECT_EQ(Prefs::Store(), store.get());
    EXPECT_TRUE(Prefs::SetInt("Dollars", 80));
    EXPECT_TRUE(Prefs::SetFloat("AimSensitivity", 0.25f));
    EXPECT_TRUE(Prefs::SetString("HospitalHostile", "B"));
    EXPECT_EQ(store->GetInt("Dollars", 0), 80);
    EXPECT_EQ(Prefs::GetInt("Dollars", 0), 80);
    EXPECT_EQ(Prefs::GetFloat("AimSensitivity", 1.0f), 0.25f);
    EXPECT_EQ(Prefs::GetString("HospitalHostile", "-"), "B");
    EXPECT_TRUE(Prefs::HasKey("Dollars"));

    // A purchase through the facade lands whole.
    EXPECT_TRUE(Prefs::WriteGroup([] {
        // Reads the 80 written above and stores 80 - 50 = 30.
        Prefs::SetInt("Dollars", Prefs::GetInt("Dollars", 0) - 50);
        Prefs::SetInt("MP5L", 1);
    }));
    EXPECT_EQ(store->GetInt("Dollars", 0), 30);
    EXPECT_EQ(store->GetInt("MP5L", 0), 1);

    Prefs::SetStore(nullptr);
    // The store still exists and holds 30, but once detached it is no longer consulted.
    EXPECT_EQ(Prefs::GetInt("Dollars", -1), -1);
}

}  // namespace
