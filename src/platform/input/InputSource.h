#pragma once

namespace platform {

class InputService;

// Somewhere input comes from: the SDL window's events, a scripted timeline. Once per frame, at
// the start of the frame, the input service asks each of its sources, in the order they were
// added, to hand over what happened since the last frame through the service's event calls
// (SetKey, TouchDown, AddMouseMotion, ...).
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void Poll(InputService& input) = 0;
};

}  // namespace platform
