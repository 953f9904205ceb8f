#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

using namespace platform;

namespace {

TEST(Log, DebugLinesSilentUntilSwitchedOnGloballyOrByTheComponent) {
    std::vector<std::pair<Log::Level, std::string>> lines;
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

    Log::SetSink({});
    const std::vector<std::pair<Log::Level, std::string>> expected = {
        {Log::Level::Debug, "c"}, {Log::Level::Debug, "d"}, {Log::Level::Debug, "e"}, {Log::Level::Warning, "f"}};
    EXPECT_EQ(lines, expected);
}

}  // namespace
