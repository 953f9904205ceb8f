#pragma once

#include <cstdint>

// Counts heap allocations made through the global operator new, which this benchmark support
// replaces. Read it around a measured region to prove a path allocates nothing.
namespace bench {
uint64_t AllocationCount();
}
