/*
 * Checks which log lines reach the sink and what a suppressed line costs. Each test installs a
 * sink that collects into local variables, switches debug output on and off, and puts the global
 * state back before it ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/AllocCounter.h"
#include "platform/core/Log.h"

using namespace platform;

namespace {

TEST(Log, DebugLinesSilentUntilSwitchedOnGloballyOrByTheComponent) {
    std::vector<std::pair<Log::Level, std::string>> lines;
    // The text arrives as a view, so it is copied into a string to be kept for the comparison.
    Log::SetSink([&lines](Log::Level level, std::string_view text) { lines.emplace_back(level, std::string(text)); });
    Log::SetDebugEnabled(false);

    Log::Debug("a");
    Log::Dev(false, "b");
    Log::Dev(true, "c");  // the component's own switch
    Log::SetDebugEnabled(true);
    Log::Debug("d");
    Log::Dev(false, "e");  // the global switch covers every component
    Log::SetDebugEnabled(false);
    Log::Warning("f");  // warnings always go out

    // The sink refers to the local lines, so it is removed before they go out of scope.
    Log::SetSink({});
    const std::vector<std::pair<Log::Level, std::string>> expected = {
        {Log::Level::Debug, "c"}, {Log::Level::Debug, "d"}, {Log::Level::Debug, "e"}, {Log::Level::Warning, "f"}};
    EXPECT_EQ(lines, expected);
}

TEST(Log, ADebugLineFromPartsIsBuiltOnlyWhenSomeoneReadsIt) {
    const std::string name(40, 'n');  // past any small-string buffer
    const std::string_view where = "a long place name that does not fit a small string";
    Log::SetDebugEnabled(false);
    const uint64_t before = bench::AllocationCount();
    // The parts are passed separately. Joining them here would allocate on each call, even with
    // debug output off.
    for (int i = 0; i < 100; ++i) Log::Debug("navigation: '", name, "' finds no path at ", where, " after ", i, " tries");
    EXPECT_EQ(bench::AllocationCount() - before, 0u);

    std::vector<std::string> lines;
    Log::SetSink([&](Log::Level level, std::string_view m) {
        EXPECT_EQ(level, Log::Level::Debug);
        lines.emplace_back(m);
    });
    Log::SetDebugEnabled(true);
    // Mixes literals, a temporary string and a number to check that the parts are joined in order
    // with nothing added between them.
    Log::Debug("agent '", name.substr(0, 3), "' tried ", 3, " times");
    Log::SetDebugEnabled(false);
    Log::SetSink({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "agent 'nnn' tried 3 times");
}

}  // namespace
