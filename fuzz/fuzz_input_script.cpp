// Feeds one input to the input-script parser, as a demo file named on the command line, and
// plays what it accepted for a few frames.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/input/InputService.h"
#include "platform/input/ScriptedInputSource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto source = std::make_unique<platform::ScriptedInputSource>();
    if (source->LoadText(text, "fuzz.json").failed()) return 0;
    platform::Engine engine;
    platform::InputService::Of(engine).AddSource(std::move(source));
    for (int frame = 0; frame < 4; ++frame) engine.Step(0.25f);
    return 0;
}
