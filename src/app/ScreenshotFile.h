#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

// Writes a picture to a PNG file whole or not at all: the bytes go to a new file beside the
// target, every write and the close are checked, and only a complete file is renamed into place.
// A target that exists and is not a regular file (a device, a folder) is refused untouched.
class ScreenshotFile {
public:
    // rgba: width x height pixels, top row first. False with a one-line message on failure,
    // leaving no file behind.
    static bool Write(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height,
                      std::string& error);
};

}  // namespace app
