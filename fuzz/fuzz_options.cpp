// Feeds one input to the command-line parser: the bytes are the arguments, separated by NUL.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/Options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kMaxArguments = 64;
    std::vector<std::string> arguments{"roomclear"};
    std::string current;
    for (std::size_t i = 0; i < size && arguments.size() < kMaxArguments; ++i) {
        // A NUL closes an argument even when it is empty. The bytes "--seed", NUL, "7" give
        // roomclear, --seed and 7, the last pushed after the loop.
        if (data[i] == 0) {
            arguments.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    if (!current.empty() && arguments.size() < kMaxArguments) arguments.push_back(current);
    std::vector<const char*> argv;
    // Pointers are taken only once arguments has stopped growing, since a later push could move
    // the strings and leave them dangling.
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    argv.push_back(nullptr);

    app::Options options;
    std::string message;
    (void)app::ParseOptions(static_cast<int>(arguments.size()), argv.data(), options, message);
    return 0;
}
