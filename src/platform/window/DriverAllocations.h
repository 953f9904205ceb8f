#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace platform {

// Marks what the graphics and sound drivers allocate while it lives as not ours to leak-check.
// Mesa and SDL keep start-up state in memory they free only as their libraries unload, after the
// leak checker has looked (and with their code unmapped, so no suppression can name them). Our
// own code's leaks are still found: the engine and the game allocate nothing inside these scopes.
class DriverAllocations {
public:
    DriverAllocations() {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();
#endif
    }
    ~DriverAllocations() {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
    }
    DriverAllocations(const DriverAllocations&) = delete;
    DriverAllocations& operator=(const DriverAllocations&) = delete;
};

}  // namespace platform
