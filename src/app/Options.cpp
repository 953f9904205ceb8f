/*
 * Turns a command line into an Options value, or into one line saying what is wrong with it.
 * Validators judge each value as text while CLI11 parses, then the rules that span several options
 * are checked on the filled result. ParseOnce does one such pass, and ParseOptions repeats it
 * without the help flags when help was asked for. Nothing is kept between calls, but a failed pass
 * can leave the caller's options partly filled, so they are meant to be used only when the status
 * is -1.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace app {

namespace {

// Room for the frame times of a measured run (8 MB), and over four hours of frames at 60 a second.
constexpr long long kMaxBenchFrames = 1000000;

// TooLarge is kept apart from NotANumber so that a message can name the limit instead of calling a
// long row of digits no number.
enum class Whole { Number, TooLarge, NotANumber };

// Accepts the text only if from_chars consumes all of it, so "12x", "+5" and " 5" are NotANumber.
Whole ReadWhole(const std::string& text, long long& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || stop != end) return Whole::NotANumber;
    // On overflow from_chars still stops after the last digit, so such text passes the check above
    // and arrives here. A huge negative is below every minimum and counts as NotANumber; a huge
    // positive is TooLarge.
    if (error == std::errc::result_out_of_range) return text[0] == '-' ? Whole::NotANumber : Whole::TooLarge;
    return error == std::errc() ? Whole::Number : Whole::NotANumber;
}

// A whole number from min to max. Without a stated maximum the message names only the minimum;
// the type's own limit still holds.
CLI::Validator WholeNumber(long long min, long long max, bool maxStated) {
    const std::string range = maxStated ? " from " + std::to_string(min) + " to " + std::to_string(max)
                                        : ", " + std::to_string(min) + " or more";
    // The lambda captures by value because the validator is used during the parse, after this
    // function has returned. An empty string means the value is accepted.
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            long long value = 0;
            const Whole read = ReadWhole(text, value);
            if (read == Whole::Number && value >= min && value <= max) return {};
            const bool above = read == Whole::TooLarge || (read == Whole::Number && value > max);
            // With --scene 3000000000 the number reads well but exceeds the int limit, so the
            // message gives 2147483647 as the most allowed. For --width 20000 the range is stated,
            // and the general message below already shows it.
            if (above && !maxStated) return "must be at most " + std::to_string(max) + ", got " + text;
            return "must be a whole number" + range + ", got \"" + text + "\"";
        },
        "");
}

// A finite number of seconds from min to max, bounds given as written.
CLI::Validator Seconds(double min, double max, const char* minText, const char* maxText) {
    const std::string range = std::string("from ") + minText + " to " + maxText;
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            char* end = nullptr;
            const double value = text.empty() ? NAN : std::strtod(text.c_str(), &end);
            // The end pointer must reach the end of the text, which refuses "0.5s", and isfinite
            // refuses "inf" and "nan", which strtod itself accepts.
            const bool number = !text.empty() && end == text.c_str() + text.size() && std::isfinite(value);
            if (number && value >= min && value <= max) return {};
            return "must be a number of seconds " + range + ", got \"" + text + "\"";
        },
        "");
}

// The seed is an unsigned 64-bit number: no sign, no blank, nothing past 2^64 - 1.
CLI::Validator SeedValue() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // Only tests the text and discards the number; ParseOnce converts it again after the
            // parse.
            uint64_t value = 0;
            const char* end = text.data() + text.size();
            const auto [stop, error] = std::from_chars(text.data(), end, value);
            if (!text.empty() && error == std::errc() && stop == end) return {};
            return "must be a whole number from 0 to " + std::to_string(std::numeric_limits<uint64_t>::max()) +
                   ", got \"" + text + "\"";
        },
        "");
}

// Keeps an error to a single line of output: "bad\nvalue\n" becomes "bad value".
std::string OneLine(std::string what) {
    for (char& ch : what)
        if (ch == '\n' || ch == '\r') ch = ' ';
    while (!what.empty() && what.back() == ' ') what.pop_back();
    return what;
}

// The combinations no single option can judge. Empty when the options go together.
std::string CheckCombinations(const Options& options, bool screenshotGiven) {
    // When both options are given with --headless, the message names --bench-frames.
    if (options.headless && (screenshotGiven || options.benchFrames > 0))
        return std::string(options.benchFrames > 0 ? "--bench-frames" : "--screenshot") + ": needs a window, not --headless";
    // The separate flag is needed because an empty file name alone can't tell an absent option
    // from one given as "".
    if (screenshotGiven && options.screenshot.empty()) return "--screenshot: needs a file name";
    // A negative frame count stands for --frames not given. A bench run supplies its own count, so
    // it is exempt here and from the zero-frame rule below.
    if (screenshotGiven && options.benchFrames <= 0 && options.frames < 0)
        return "--screenshot: needs --frames N (or --bench-frames N) to know the last frame";
    if (screenshotGiven && options.benchFrames <= 0 && options.frames == 0)
        return "--screenshot: --frames 0 draws no frame to take";
    return {};
}

// One parse of the command line: -1 to go on, 0 after --help (the help in message), 2 on a bad
// option (its line in message).
int ParseOnce(int argc, const char* const* argv, Options& options, std::string& message) {
    CLI::App cli{"roomclear: a first-person tactical police shooter", "roomclear"};
    const int maxInt = std::numeric_limits<int>::max();
    const long long maxLong = std::numeric_limits<long long>::max();
    cli.add_flag("--headless", options.headless, "Run without a window: build the scene and step frames");
    cli.add_option("--scene", options.scene, "Build index of the scene to start in")->check(WholeNumber(0, maxInt, false));
    cli.add_option("--frames", options.frames, "Quit after this many frames")->check(WholeNumber(0, maxLong, false));
    // The seed is taken as text so that SeedValue judges exactly what was typed before anything
    // converts it.
    std::string seedText;
    auto* seed = cli.add_option("--seed", seedText, "Seed of the shared random generator")
                     ->type_name("UINT64")
                     ->check(SeedValue());
    auto* dt = cli.add_option("--dt", options.dt,
                              "Fixed frame time, in seconds (headless runs always step one; windowed runs only when given)")
                   ->check(Seconds(1e-6, 0.1, "0.000001", "0.1"));
    cli.add_option("--width", options.width, "Window width in pixels")->check(WholeNumber(64, 16384, true));
    cli.add_option("--height", options.height, "Window height in pixels")->check(WholeNumber(64, 16384, true));
    cli.add_flag("--fullscreen", options.fullscreen, "Fill the screen");
    auto* screenshot =
        cli.add_option("--screenshot", options.screenshot, "Write the last frame to this PNG file (needs --frames)");
    cli.add_flag("--touch", options.touch, "Play with the touch controls (the mouse stands in for a finger)");
    cli.add_option("--bench-frames", options.benchFrames,
                   "Render this many frames as fast as possible, then print the frame-time median, 95th and 99th percentile")
        ->check(WholeNumber(1, kMaxBenchFrames, true));
    cli.add_option("--assets", options.assetsDir, "Read the game's data from this folder")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--data-dir", options.dataDir, "Keep saved progress in this folder (created if missing)");
    cli.add_option("--input-script", options.inputScript, "Play this scripted input timeline (a JSON file)")
        ->check(CLI::ExistingFile);
    cli.add_flag("--verbose", options.verbose, "Print what the run does");
    cli.add_flag("--describe-fields", options.describeFields,
                 "Print every editor field the assets may set, as Markdown, and stop");
    cli.add_flag("--check-levels", options.checkLevels,
                 "Build every mission house, check its doors, points and navigation mesh, and stop");
    std::vector<std::string> preview;
    auto* previewOption = cli.add_option("--level-preview", preview,
                                         "Draw mission N's house from above into a PNG file (--seed adds its population)")
                              ->expected(2)
                              ->type_name("N FILE");
    // CallForHelp derives from ParseError in CLI11, so its handler has to come first; the other
    // order would report --help as a bad option with status 2.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        message = cli.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        message = "roomclear: " + OneLine(e.what()) + " (try --help)";
        return 2;
    }
    // Taken from the count, not the value, so that a given seed of 0 still counts as given; Run
    // draws a random seed otherwise.
    options.seedGiven = seed->count() > 0;
    // The result needs no check, since SeedValue has already accepted this same text.
    if (options.seedGiven) std::from_chars(seedText.data(), seedText.data() + seedText.size(), options.seed);
    options.dtGiven = dt->count() > 0;
    // expected(2) makes the parser refuse any other number of values, so both entries exist
    // whenever the option was given.
    if (previewOption->count() > 0) {
        long long index = -1;
        // The upper bound is tested while the index is still a long long, before the cast to int
        // could change it.
        if (ReadWhole(preview[0], index) != Whole::Number || index < 0 || index > maxInt) {
            message = "roomclear: --level-preview: N must be a whole number, 0 or more, got \"" + preview[0] + "\"";
            return 2;
        }
        options.previewScene = static_cast<int>(index);
        options.previewFile = preview[1];
        if (options.previewFile.empty()) {
            message = "roomclear: --level-preview: needs a file name";
            return 2;
        }
    }
    const std::string wrong = CheckCombinations(options, screenshot->count() > 0);
    if (!wrong.empty()) {
        message = "roomclear: " + wrong;
        return 2;
    }
    return -1;
}

}  // namespace

// Returns -1 to go on, 0 when message holds the help, and 2 when it holds an error.
int ParseOptions(int argc, const char* const* argv, Options& options, std::string& message) {
    const int status = ParseOnce(argc, argv, options, message);
    if (status != 0) return status;
    // Help is printed only for a command line that is otherwise good: a bad option beside it is
    // still reported, with its status.
    std::vector<const char*> rest;
    for (int i = 0; i < argc; ++i) {
        // A null entry is read as empty text, because a string_view can't be built from a null
        // pointer. The program name is kept whatever it says.
        const std::string_view arg = argv[i] ? argv[i] : "";
        if (i == 0 || (arg != "--help" && arg != "-h")) rest.push_back(argv[i]);
    }
    Options scratch;
    std::string line;
    // "--help --width 5" ends here with status 2, as 5 is under the minimum of 64. The second pass
    // fills scratch and line, so a good command line keeps the first pass's help text and the
    // caller's options are not written again.
    if (ParseOnce(static_cast<int>(rest.size()), rest.data(), scratch, line) == 2) {
        message = line;
        return 2;
    }
    return 0;
}

}  // namespace app
