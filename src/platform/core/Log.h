#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

namespace platform {

// The development log. Debug lines are silent unless the log is switched on globally
// (SetDebugEnabled) or by the component that writes them (Dev with its own flag).
// Info and warning lines always go out: they are rare and say something a player or
// maintainer should see (a store moved aside, a bad asset).
class Log {
public:
    enum class Level { Debug, Info, Warning, Error };
    using Sink = std::function<void(Level, std::string_view)>;

    static void SetDebugEnabled(bool on);
    static bool DebugEnabled();

    static void Debug(std::string_view message);
    // A debug line joined from its parts (text and numbers) only when debug output is on: a
    // line nobody reads costs one flag test, no formatting and no allocation.
    template <class... Pieces>
        requires(sizeof...(Pieces) > 1)
    static void Debug(const Pieces&... parts) {
        if (!DebugEnabled()) return;
        std::string line;
        (Append(line, parts), ...);
        Write(Level::Debug, line);
    }
    // A development message of a component with its own switch (the pool's isDebug).
    static void Dev(bool componentFlag, std::string_view message);
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);

    // Replaces where lines go (tests capture them); an empty sink restores stderr.
    static void SetSink(Sink sink);

private:
    static void Write(Level level, std::string_view message);
    template <class Piece>
    static void Append(std::string& line, const Piece& part) {
        if constexpr (std::is_arithmetic_v<Piece>)
            line += std::to_string(part);
        else
            line.append(std::string_view(part));
    }
};

}  // namespace platform
