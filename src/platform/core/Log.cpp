/*
 * Sends log lines to an installed sink, or to stderr when there is none. Debug and Dev test their
 * switches first; the other levels go straight to Write, where all lines meet.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace platform {

namespace {
bool g_debugEnabled = false;
Log::Sink& CurrentSink() {
    // Built on first use, so a line logged during static initialization still finds a constructed
    // sink.
    static Log::Sink sink;
    return sink;
}
const char* LevelName(Log::Level level) {
    switch (level) {
    case Log::Level::Debug: return "debug";
    case Log::Level::Info: return "info";
    case Log::Level::Warning: return "warning";
    case Log::Level::Error: return "error";
    }
    return "log";
}
}  // namespace

void Log::SetDebugEnabled(bool on) { g_debugEnabled = on; }
bool Log::DebugEnabled() { return g_debugEnabled; }

void Log::Debug(std::string_view message) {
    if (g_debugEnabled) Write(Level::Debug, message);
}

void Log::Dev(bool componentFlag, std::string_view message) {
    if (componentFlag || g_debugEnabled) Write(Level::Debug, message);
}

void Log::Info(std::string_view message) { Write(Level::Info, message); }
void Log::Warning(std::string_view message) { Write(Level::Warning, message); }
void Log::Error(std::string_view message) { Write(Level::Error, message); }

void Log::SetSink(Sink sink) { CurrentSink() = std::move(sink); }

void Log::Write(Level level, std::string_view message) {
    if (CurrentSink()) {
        CurrentSink()(level, message);
        return;
    }
    // The view need not end in a null character, so its length is passed as the precision.
    std::fprintf(stderr, "roomclear %s: %.*s\n", LevelName(level), static_cast<int>(message.size()),
                 message.data());
}

}  // namespace platform
