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
    cli.add_option("--dt", options.dt, "Fixed frame time of headless runs, in seconds")
        ->check(CLI::Range(1e-6, 0.1));
    cli.add_option("--assets", options.assetsDir, "Read the game's data from this folder")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--data-dir", options.dataDir, "Keep saved progress in this folder (created if missing)");
    cli.add_option("--input-script", options.inputScript, "Play this scripted input timeline (a JSON file)")
        ->check(CLI::ExistingFile);
    cli.add_flag("--verbose", options.verbose, "Print what the run does");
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
    if (!std::isfinite(options.dt)) {
        message = "roomclear: --dt: must be a finite number of seconds";
        return 2;
    }
    return -1;
}

}  // namespace app
