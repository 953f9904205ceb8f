/*
 * Ends the program with status 1 after printing a failed load's message.
 */
#include "platform/assets/AssetError.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

void AssetError::ExitIfFailed() const {
    if (ok()) return;
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
    std::exit(1);
}

}  // namespace platform
