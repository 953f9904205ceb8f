#include <gtest/gtest.h>

#include <memory>

#include "lobby/Currency.h"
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

}  // namespace
