#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "lobby/Currency.h"
#include "lobby/PrefKeys.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"

using namespace platform;

namespace {

class CurrencyTest : public ::testing::Test {
protected:
    std::unique_ptr<PrefsStore> store = PrefsStore::OpenInMemory();
    void SetUp() override {
        ASSERT_NE(store, nullptr);
        Prefs::SetStore(store.get());
    }
    void TearDown() override { Prefs::SetStore(nullptr); }
};

TEST_F(CurrencyTest, LoadReadsTheStoreWithoutTouchingTheWalletAndSaveWritesIt) {
    Currency wallet;
    wallet.dollars = 75;
    EXPECT_EQ(wallet.LoadCurreny(), 0);  // a first start: nothing stored yet
    EXPECT_EQ(wallet.dollars, 75);       // each caller assigns the result itself
    EXPECT_FALSE(Prefs::HasKey("Dollars"));

    EXPECT_TRUE(wallet.SaveCurrency());
    EXPECT_EQ(Prefs::GetInt("Dollars", -1), 75);
    wallet.dollars = 0;
    EXPECT_EQ(wallet.LoadCurreny(), 75);

    // Buying with exactly the price in hand leaves 0, and 0 is saved as a value, not dropped.
    wallet.dollars = 0;
    EXPECT_TRUE(wallet.SaveCurrency());
    EXPECT_TRUE(Prefs::HasKey("Dollars"));
    EXPECT_EQ(wallet.LoadCurreny(), 0);

    // A value of another type under the key reads as no dollars rather than as garbage.
    Prefs::SetString("Dollars", "lots");
    EXPECT_EQ(wallet.LoadCurreny(), 0);
}

TEST_F(CurrencyTest, ARunStartsFromTheStoredDollars) {
    Prefs::SetInt("Dollars", 1234);
    Currency wallet;
    wallet.dollars = 9;
    Currency::StartRun(wallet);
    EXPECT_EQ(wallet.dollars, 1234);

    Prefs::SetStore(nullptr);  // no store at all: the run starts from nothing
    Currency::StartRun(wallet);
    EXPECT_EQ(wallet.dollars, 0);
}

TEST(PrefKeys, TheCompleteTableWithItsExactNames) {
    // The stored keys are the save format: a renamed key silently loses the player's progress.
    const std::vector<std::string> expected = {
        "Dollars",       "Level1",          "Level2",          "Level3",       "Level4",       "Level5",
        "SuburbHostage", "SuburbHostile",   "SuburbBomb",      "HospitalHostage", "HospitalHostile",
        "HospitalBomb",  "M16L",            "AK47L",           "MP5L",         "FBSL",         "M4L",
        "EDER22L",       "SwatColor2",      "SwatColor3",      "SwatColor4",   "SwatColor5",   "SwatColor6",
        "QualityValue",  "Sensitivity",     "AimSensitivity"};
    std::vector<std::string> table = {PrefKeys::Dollars};
    for (const char* k : PrefKeys::Levels) table.emplace_back(k);
    for (const char* k : PrefKeys::Grades) table.emplace_back(k);
    for (const char* k : PrefKeys::Weapons) table.emplace_back(k);
    for (const char* k : PrefKeys::SwatColors) table.emplace_back(k);
    table.emplace_back(PrefKeys::QualityValue);
    table.emplace_back(PrefKeys::Sensitivity);
    table.emplace_back(PrefKeys::AimSensitivity);
    EXPECT_EQ(table, expected);
    EXPECT_EQ(std::set<std::string>(table.begin(), table.end()).size(), table.size());
    EXPECT_STREQ(PrefKeys::NoGrade, "-");
}

}  // namespace
