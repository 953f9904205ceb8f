#pragma once

#include <cstdint>
#include <string>

namespace app {

// What the command line asks of a run.
struct Options {
    bool headless = false;
    int scene = -1;            // -1: the first registered scene
    long long frames = -1;     // -1: until quit (windowed) or the headless default
    uint64_t seed = 0;
    bool seedGiven = false;
    double dt = 1.0 / 60.0;    // the fixed step of headless runs
    std::string assetsDir;     // empty: the default assets folder
    std::string dataDir;       // empty: $ROOMCLEAR_DATA_DIR, $XDG_DATA_HOME/roomclear, ~/.local/share/roomclear
    std::string inputScript;   // a scripted input timeline to play (a demo or a test), empty: none
    bool dtGiven = false;      // --dt given: windowed runs step it too, instead of real time
    int width = 1280;          // window size, pixels
    int height = 720;
    bool fullscreen = false;
    std::string screenshot;    // a PNG of the last frame (with --frames of 1 or more, or --bench-frames), empty: none
    bool touch = false;        // the touch control scheme instead of keyboard and mouse
    long long benchFrames = 0; // render this many frames (1 to 1000000) and print frame-time percentiles
    bool verbose = false;
    bool describeFields = false;  // print the editor field reference and stop
    bool checkLevels = false;     // build and check every mission house, and stop
    int previewScene = -1;        // --level-preview: the mission whose house to draw, -1: none
    std::string previewFile;      // --level-preview: the PNG to write
};

// Parses the command line. Returns -1 to go on with the run, or the exit status to stop with
// (0 after --help on an otherwise good command line, the help in message; 2 on a bad option, with
// or without --help, its one line in message, ranges stated in words).
int ParseOptions(int argc, const char* const* argv, Options& options, std::string& message);

}  // namespace app
