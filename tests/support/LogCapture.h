#pragma once

// Collects the log's lines while alive, so a test can count or search them and keep them out of
// its output.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"

namespace test_support {

class LogCapture {
public:
    struct Line {
        platform::Log::Level level;
        std::string text;
    };
    enum class Debug { Off, On };

    // Debug::On also lets the debug lines through, for as long as the capture lives.
    explicit LogCapture(Debug debug = Debug::Off) : debug_(debug) {
        if (debug_ == Debug::On) platform::Log::SetDebugEnabled(true);
        platform::Log::SetSink([this](platform::Log::Level level, std::string_view text) {
            lines.push_back({level, std::string(text)});
        });
    }
    ~LogCapture() {
        platform::Log::SetSink({});
        if (debug_ == Debug::On) platform::Log::SetDebugEnabled(false);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    int Count(platform::Log::Level level) const {
        int count = 0;
        for (const Line& line : lines) count += line.level == level ? 1 : 0;
        return count;
    }
    bool Contains(std::string_view part) const {
        for (const Line& line : lines)
            if (line.text.find(part) != std::string::npos) return true;
        return false;
    }

    std::vector<Line> lines;

private:
    Debug debug_;
};

}  // namespace test_support
