#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <cmath>

namespace app {

int ParseOptions(int argc, const char* const* argv, Options& options, std::string& message) {
    CLI::App cli{"roomclear: a first-person tactical police shooter", "roomclear"};
    cli.add_flag("--headless", options.headless, "Run without a window: build the scene and step frames");
    cli.add_option("--scene", options.scene, "Build index of the scene to start in")->check(CLI::NonNegativeNumber);
    cli.add_option("--frames", options.frames, "Quit after this many frames")->check(CLI::NonNegativeNumber);
    auto* seed = cli.add_option("--seed", options.seed, "Seed of the shared random generator");
    auto* dt = cli.add_option("--dt", options.dt,
                              "Fixed frame time, in seconds (headless runs always step one; windowed runs only when given)")
                   ->check(CLI::Range(1e-6, 0.1));
    cli.add_option("--width", options.width, "Window width in pixels")->check(CLI::Range(64, 16384));
    cli.add_option("--height", options.height, "Window height in pixels")->check(CLI::Range(64, 16384));
    cli.add_flag("--fullscreen", options.fullscreen, "Fill the screen");
    cli.add_option("--screenshot", options.screenshot, "Write the last frame to this PNG file (needs --frames)");
    cli.add_flag("--touch", options.touch, "Play with the touch controls (the mouse stands in for a finger)");
    cli.add_option("--bench-frames", options.benchFrames,
                   "Render this many frames as fast as possible, then print the frame-time median, 95th and 99th percentile")
        ->check(CLI::PositiveNumber);
    cli.add_option("--assets", options.assetsDir, "Read the game's data from this folder")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--data-dir", options.dataDir, "Keep saved progress in this folder (created if missing)");
    cli.add_option("--input-script", options.inputScript, "Play this scripted input timeline (a JSON file)")
        ->check(CLI::ExistingFile);
    cli.add_flag("--verbose", options.verbose, "Print what the run does");
    cli.add_flag("--describe-fields", options.describeFields,
                 "Print every editor field the assets may set, as Markdown, and stop");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        message = cli.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::string what = e.what();
        for (char& ch : what)
            if (ch == '\n' || ch == '\r') ch = ' ';
        while (!what.empty() && what.back() == ' ') what.pop_back();
        message = "roomclear: " + what + " (try --help)";
        return 2;
    }
    options.seedGiven = seed->count() > 0;
    options.dtGiven = dt->count() > 0;
    if (options.headless && (!options.screenshot.empty() || options.benchFrames > 0)) {
        message = std::string("roomclear: ") + (options.benchFrames > 0 ? "--bench-frames" : "--screenshot") +
                  ": needs a window, not --headless";
        return 2;
    }
    if (!options.screenshot.empty() && options.frames < 0 && options.benchFrames <= 0) {
        message = "roomclear: --screenshot: needs --frames N (or --bench-frames N) to know the last frame";
        return 2;
    }
    if (!std::isfinite(options.dt)) {
        message = "roomclear: --dt: must be a finite number of seconds";
        return 2;
    }
    return -1;
}

}  // namespace app
