#pragma once

#include <cstdint>

// Counts heap allocations made through the global operator new, which this test program
// replaces, and through Bullet's allocator, whose hook it sets before main
// (AllocationCounter.cpp). Read it around frames to prove they allocate nothing.
namespace content_test {
uint64_t AllocationCount();
}
