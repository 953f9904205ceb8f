#pragma once

#include <string>

namespace platform {

// One line for the speech synthesizer: the words and the voice that says them. The voice is a
// synthesizer voice name ("en-us", or with a variant: "en-us+m3"), a base pitch (0 to 100, 50
// is the voice's own) and a speed in words per minute (80 to 450). A radio line is passed
// through the radio filter after synthesis.
struct SpeechLine {
    std::string text;
    std::string voice = "en-us";
    int pitch = 50;
    int speed = 175;
    bool radio = false;
};

}  // namespace platform
