#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "platform/core/Log.h"

using platform::Log;

TEST(Log, ADebugLineFromPartsIsBuiltOnlyWhenSomeoneReadsIt) {
    const std::string name(40, 'n');  // past any small-string buffer
    const std::string_view where = "a long place name that does not fit a small string";
    Log::SetDebugEnabled(false);
    const uint64_t before = core_test::AllocationCount();
    for (int i = 0; i < 100; ++i) Log::Debug("navigation: '", name, "' finds no path at ", where, " after ", i, " tries");
    EXPECT_EQ(core_test::AllocationCount() - before, 0u);

    std::vector<std::string> lines;
    Log::SetSink([&](Log::Level level, std::string_view m) {
        EXPECT_EQ(level, Log::Level::Debug);
        lines.emplace_back(m);
    });
    Log::SetDebugEnabled(true);
    Log::Debug("agent '", name.substr(0, 3), "' tried ", 3, " times");
    Log::SetDebugEnabled(false);
    Log::SetSink({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "agent 'nnn' tried 3 times");
}
