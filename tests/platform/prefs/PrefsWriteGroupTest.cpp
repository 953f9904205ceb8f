/*
 * Checks that writes made while a PrefsWriteGroup is open land together or not at all. The fixture
 * commits a balance of 1000 first, and each test then changes it inside a group and looks at the
 * result both through the live store and after a reopen. A group ends by Commit or by leaving its
 * scope, and it has to be gone before the fixture closes the store it refers to.
 */
#include "platform/prefs/PrefsWriteGroup.h"

#include "platform/prefs/PrefsStore.h"

#include "PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using platform::PrefsStore;
using platform::PrefsWriteGroup;
using prefs_test::LogCapture;
using prefs_test::ScratchDir;

namespace {

// A purchase over a store on disk, seen again from a fresh open of the file.
class PrefsWriteGroupTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = Open();
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->SetInt("Dollars", 1000));
    }

    std::unique_ptr<PrefsStore> Open() {
        platform::PrefsOpenResult opened = PrefsStore::OpenInDir(dir.Path());
        EXPECT_TRUE(opened.Ok()) << opened.error;
        return std::move(opened.store);
    }

    // What the file holds: closes the store and opens it again, so only committed writes show.
    PrefsStore& Reopened() {
        // The old store must be closed first, since opening the directory while it is in use
        // fails. Any reference or group taken from the old store is dead after this.
        store.reset();
        store = Open();
        return *store;
    }
    // Goes through Reopened, so each call replaces the store. The default -1 tells a missing key
    // apart from a real balance.
    int DollarsOnDisk() { return Reopened().GetInt("Dollars", -1); }
    bool OwnsRifleOnDisk() { return Reopened().GetInt("M16L", 0) == 1; }

    ScratchDir dir;
    std::unique_ptr<PrefsStore> store;
};

TEST_F(PrefsWriteGroupTest, ACommittedGroupLandsWhole) {
    {
        PrefsWriteGroup group(*store);
        EXPECT_TRUE(group.IsOpen());
        ASSERT_TRUE(store->SetInt("Dollars", 400));
        ASSERT_TRUE(store->SetInt("M16L", 1));
        // Reads inside the group see its writes.
        EXPECT_EQ(store->GetInt("Dollars", -1), 400);
        EXPECT_EQ(store->GetInt("M16L", 0), 1);
        EXPECT_TRUE(group.Commit());
        EXPECT_FALSE(group.IsOpen());
        EXPECT_FALSE(group.Commit());  // once only
    }
    EXPECT_EQ(DollarsOnDisk(), 400);
    EXPECT_TRUE(OwnsRifleOnDisk());
    // Writes after the group commit on their own again.
    ASSERT_TRUE(store->SetInt("Dollars", 350));
    EXPECT_EQ(DollarsOnDisk(), 350);
}

TEST_F(PrefsWriteGroupTest, AGroupDroppedWithoutCommitLeavesNothing) {
    {
        PrefsWriteGroup group(*store);
        ASSERT_TRUE(store->SetInt("Dollars", 400));
        ASSERT_TRUE(store->SetInt("M16L", 1));
        ASSERT_TRUE(store->SetString("SuburbHostage", "A"));
    }
    // The live store is read before any reopen, to show that dropping the group already undid its
    // writes there and not only in the file.
    EXPECT_EQ(store->GetInt("Dollars", -1), 1000);
    EXPECT_FALSE(store->HasKey("M16L"));
    EXPECT_FALSE(store->HasKey("SuburbHostage"));
    EXPECT_EQ(DollarsOnDisk(), 1000);
    EXPECT_FALSE(OwnsRifleOnDisk());
}

TEST_F(PrefsWriteGroupTest, AFailedWriteTakesTheWholeGroupDown) {
    LogCapture log;
    {
        PrefsWriteGroup group(*store);
        ASSERT_TRUE(store->SetInt("Dollars", 400));
        // NaN is refused by SetFloat, which makes it a simple way to get a failing write in the
        // middle of a group.
        EXPECT_FALSE(store->SetFloat("Sensitivity", std::nanf("")));
        // The group can no longer land whole, so later writes are refused rather than committed alone.
        EXPECT_FALSE(store->SetInt("M16L", 1));
        EXPECT_FALSE(group.Commit());
    }
    EXPECT_EQ(store->GetInt("Dollars", -1), 1000);
    EXPECT_FALSE(store->HasKey("M16L"));
    EXPECT_EQ(DollarsOnDisk(), 1000);
    EXPECT_FALSE(OwnsRifleOnDisk());
    // The store is fine afterwards.
    EXPECT_TRUE(store->SetInt("M16L", 1));
    EXPECT_TRUE(OwnsRifleOnDisk());
}

TEST_F(PrefsWriteGroupTest, AnInnerGroupJoinsTheOuterOne) {
    struct Case {
        const char* name;
        bool commitInner;
        bool commitOuter;
        bool landed;
    };
    const Case cases[] = {
        {"both commit", true, true, true},
        {"inner dropped", false, true, false},
        {"outer dropped", true, false, false},
    };
    int dollars = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = store->GetInt("Dollars", -1);
        {
            PrefsWriteGroup outer(*store);
            // Each case writes a new amount: 999, 998, then 997. Only the first lands, so the
            // later two start from 999 and must still find 999 on disk.
            ASSERT_TRUE(store->SetInt("Dollars", --dollars));
            {
                // Lives in its own block so that it is finished, committed or dropped, before the
                // outer group decides.
                PrefsWriteGroup inner(*store);
                ASSERT_TRUE(store->SetInt("Level1", dollars));
                // The inner commit only says whether the outer group can still land.
                if (c.commitInner) {
                    EXPECT_TRUE(inner.Commit());
                }
            }
            if (c.commitOuter) {
                // After a dropped inner group this Commit returns false. In the last case it is
                // not called at all, and leaving the scope undoes both writes, even though the
                // inner Commit returned true.
                EXPECT_EQ(outer.Commit(), c.landed);
            }
        }
        const int expected = c.landed ? dollars : before;
        EXPECT_EQ(DollarsOnDisk(), expected);
        EXPECT_EQ(store->GetInt("Level1", expected), expected);
    }
}

TEST_F(PrefsWriteGroupTest, TheCallbackFormCommitsWhatItRan) {
    EXPECT_TRUE(store->WriteGroup([&] {
        store->SetInt("Dollars", 900);
        store->SetString("HospitalBomb", "C");
    }));
    EXPECT_EQ(DollarsOnDisk(), 900);
    EXPECT_EQ(store->GetString("HospitalBomb", "-"), "C");

    // The callback ignores the results of its writes; the group itself remembers the refused NaN,
    // so WriteGroup returns false and the 100 written before it is undone.
    EXPECT_FALSE(store->WriteGroup([&] {
        store->SetInt("Dollars", 100);
        store->SetFloat("AimSensitivity", std::nanf(""));
    }));
    EXPECT_EQ(DollarsOnDisk(), 900);
}

TEST(PrefsWriteGroupNoStore, DoesNothingAndReportsFailure) {
    // A group over a null store starts out closed, so callers without a store need no separate
    // path.
    PrefsWriteGroup group(nullptr);
    EXPECT_FALSE(group.IsOpen());
    EXPECT_FALSE(group.Commit());
}

}  // namespace
