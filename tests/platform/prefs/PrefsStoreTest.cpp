/*
 * Checks how a store treats single keys: values come back exactly as written, absent keys and keys
 * of another type read as the caller's default, keys are kept byte for byte, and NaN is refused.
 * Tests that concern the file open a ScratchDir through OpenOrFail, while the others use an
 * in-memory store. Only one open store may hold a directory at a time, so a test that wants to see
 * what reached the file has to reset its store before it opens the directory again.
 */
#include "platform/prefs/PrefsStore.h"

#include "PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using platform::PrefsStore;
using prefs_test::LogCapture;
using prefs_test::ScratchDir;

namespace {

// A failed open is recorded without stopping the test, because the ASSERT macros cannot return
// from a function that has a result. Callers therefore assert on the returned pointer before they
// use it.
std::unique_ptr<PrefsStore> OpenOrFail(const std::string& dir) {
    platform::PrefsOpenResult opened = PrefsStore::OpenInDir(dir);
    EXPECT_TRUE(opened.Ok()) << opened.error;
    return std::move(opened.store);
}

TEST(PrefsStore, ValuesRoundTripOnDiskAndInMemory) {
    const std::vector<int> ints = {0, 1, -1, 500, INT_MAX, INT_MIN};
    const std::vector<float> floats = {0.0f, -0.0f, 0.35f, -2.5f, FLT_MAX, -FLT_MAX, FLT_MIN,
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::infinity()};
    // The explicit length 10 covers 3 letters, the NUL and 6 more letters. Without it the string
    // would be built only up to the NUL and the case would test plain "nul".
    const std::vector<std::string> strings = {"", "-", "A", std::string(5000, 'x'), "Ünïcødé ✓ 🚓",
                                              std::string("nul\0inside", 10), "  padded  ", "line\nbreak"};

    // Declared before the stores so that it is destroyed after them: the file is closed before its
    // directory is removed.
    ScratchDir dir;
    auto onDisk = OpenOrFail(dir.Path());
    auto inMemory = PrefsStore::OpenInMemory();
    ASSERT_TRUE(onDisk && inMemory);
    for (PrefsStore* store : {onDisk.get(), inMemory.get()}) {
        SCOPED_TRACE(store->Path());
        for (size_t i = 0; i < ints.size(); ++i) {
            const std::string key = "int" + std::to_string(i);
            ASSERT_TRUE(store->SetInt(key, ints[i]));
            // The default 7 is not among the test values, so a key that was not found cannot pass
            // for a correct read. The float and string loops choose their defaults the same way.
            EXPECT_EQ(store->GetInt(key, 7), ints[i]) << key;
        }
        for (size_t i = 0; i < floats.size(); ++i) {
            const std::string key = "float" + std::to_string(i);
            ASSERT_TRUE(store->SetFloat(key, floats[i]));
            // -0.0f == 0.0f holds, so the equality check alone would miss a lost sign; signbit is
            // compared as well.
            const float read = store->GetFloat(key, 7.0f);
            // Bit for bit, so -0 and the denormal survive too.
            EXPECT_EQ(std::signbit(read), std::signbit(floats[i])) << key;
            EXPECT_EQ(read, floats[i]) << key;
        }
        for (size_t i = 0; i < strings.size(); ++i) {
            const std::string key = "string" + std::to_string(i);
            ASSERT_TRUE(store->SetString(key, strings[i]));
            EXPECT_EQ(store->GetString(key, "default"), strings[i]) << key;
        }
        // Overwriting keeps only the newest value.
        ASSERT_TRUE(store->SetInt("int0", 41));
        ASSERT_TRUE(store->SetInt("int0", 42));
        EXPECT_EQ(store->GetInt("int0", 0), 42);
    }

    // And everything is still there after closing and opening the file again.
    onDisk.reset();
    // The reset above cannot be folded into this assignment: the right side runs first, and would
    // open the directory while the old store still held it.
    onDisk = OpenOrFail(dir.Path());
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(onDisk->GetInt("int0", 0), 42);
    // Starts at 1 because int0 was overwritten with 42 and is checked on its own.
    for (size_t i = 1; i < ints.size(); ++i) EXPECT_EQ(onDisk->GetInt("int" + std::to_string(i), 7), ints[i]);
    for (size_t i = 0; i < floats.size(); ++i) EXPECT_EQ(onDisk->GetFloat("float" + std::to_string(i), 7.0f), floats[i]);
    for (size_t i = 0; i < strings.size(); ++i) EXPECT_EQ(onDisk->GetString("string" + std::to_string(i), "d"), strings[i]);
}

TEST(PrefsStore, AbsentKeysReadAsTheDefault) {
    auto store = PrefsStore::OpenInMemory();
    EXPECT_EQ(store->GetInt("Dollars", 0), 0);
    // A second default for the same key shows that the result comes from the caller and not from a
    // fixed zero.
    EXPECT_EQ(store->GetInt("Dollars", -3), -3);
    EXPECT_EQ(store->GetFloat("Sensitivity", 0.75f), 0.75f);
    EXPECT_EQ(store->GetString("SuburbHostage", "-"), "-");
    EXPECT_FALSE(store->HasKey("Dollars"));
    // A failed read must not leave anything behind that makes the next one wrong.
    ASSERT_TRUE(store->SetInt("Dollars", 120));
    EXPECT_EQ(store->GetInt("Dollars", 0), 120);
}

TEST(PrefsStore, AKeyOfAnotherTypeReadsAsTheDefault) {
    auto store = PrefsStore::OpenInMemory();
    ASSERT_TRUE(store->SetInt("i", 5));
    ASSERT_TRUE(store->SetFloat("f", 5.0f));
    ASSERT_TRUE(store->SetString("s", "5"));

    // Each default differs from the 5 that was stored, so a silent conversion between int, float
    // and text would show up here.
    EXPECT_EQ(store->GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(store->GetString("i", "d"), "d");
    EXPECT_EQ(store->GetInt("f", -1), -1);
    EXPECT_EQ(store->GetString("f", "d"), "d");
    EXPECT_EQ(store->GetInt("s", -1), -1);
    EXPECT_EQ(store->GetFloat("s", -1.0f), -1.0f);
    // HasKey looks at the key alone, so it is true even where a read of the wrong type gives the
    // default.
    for (const char* key : {"i", "f", "s"}) EXPECT_TRUE(store->HasKey(key)) << key;

    // Writing another type replaces the type as well as the value.
    ASSERT_TRUE(store->SetString("i", "now text"));
    EXPECT_EQ(store->GetInt("i", -1), -1);
    EXPECT_EQ(store->GetString("i", "d"), "now text");
}

TEST(PrefsStore, KeysAndValuesAreStoredVerbatim) {
    // Each of these would break, or change, a statement built by pasting text together.
    const std::vector<std::string> keys = {
        "Dollars",
        "Dollars'; DROP TABLE prefs; --",
        "\"quoted\"",
        "it's",
        "semi;colon;",
        "?1",
        "%_*",
        "Геймер",
        "🔑",
        "",
        " Dollars",
        std::string("Dollars\0hidden", 14),
    };
    auto store = PrefsStore::OpenInMemory();
    for (size_t i = 0; i < keys.size(); ++i) {
        // Each key gets its own number, and all writes are done before the first read, so two keys
        // that fell together would show. If " Dollars" (index 10) were trimmed, "Dollars" (index
        // 0) would read 110 instead of 100.
        ASSERT_TRUE(store->SetInt(keys[i], static_cast<int>(i) + 100)) << i;
        // The "#" suffix gives the text an entry of its own, so it does not replace the number
        // just stored.
        ASSERT_TRUE(store->SetString(keys[i] + "#", keys[i])) << i;
    }
    // Every key is its own entry: none of them is folded, trimmed or cut at a NUL.
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(store->GetInt(keys[i], -1), static_cast<int>(i) + 100) << i;
        EXPECT_EQ(store->GetString(keys[i] + "#", "missing"), keys[i]) << i;
    }
    EXPECT_FALSE(store->HasKey("dollars"));
    // Shares its first 8 bytes, NUL included, with a stored key, and would be found if keys were
    // compared only up to the NUL.
    EXPECT_FALSE(store->HasKey(std::string("Dollars\0other", 13)));
}

TEST(PrefsStore, ANanFloatIsRefusedNotStoredAsSomethingElse) {
    auto store = PrefsStore::OpenInMemory();
    ASSERT_TRUE(store->SetFloat("Sensitivity", 0.5f));
    LogCapture log;
    EXPECT_FALSE(store->SetFloat("Sensitivity", std::nanf("")));
    EXPECT_EQ(store->GetFloat("Sensitivity", 9.0f), 0.5f);
    EXPECT_FALSE(store->SetFloat("Fresh", std::nanf("")));
    EXPECT_FALSE(store->HasKey("Fresh"));
    // One warning for each refused write, whether the key already had a value or not.
    EXPECT_EQ(log.Count(platform::Log::Level::Warning), 2);
}

TEST(PrefsStore, ASecondOpenOfAFileInUseFailsAndLeavesItAlone) {
    // A second copy of the game would keep its own wallet and overwrite the first one's.
    ScratchDir dir;
    auto first = OpenOrFail(dir.Path());
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->SetInt("Dollars", 250));
    LogCapture log;
    platform::PrefsOpenResult second = PrefsStore::OpenInDir(dir.Path());
    EXPECT_FALSE(second.Ok());
    EXPECT_NE(second.error.find("in use"), std::string::npos) << second.error;
    // A file in use must not be mistaken for a damaged one, so nothing may be set aside under this
    // prefix.
    EXPECT_TRUE(dir.Matching("prefs.sqlite3.corrupt").empty());
    EXPECT_EQ(log.Count(platform::Log::Level::Warning), 0);
    // The first store carries on, and its writes are all there once it is closed.
    ASSERT_TRUE(first->SetInt("Dollars", 260));
    first.reset();
    auto again = OpenOrFail(dir.Path());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetInt("Dollars", 0), 260);
}

}  // namespace
