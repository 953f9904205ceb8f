#pragma once

#include <cstdint>

// Counts heap allocations made through the global operator new, which this test program
// replaces (AllocationCounter.cpp). Read it around a call to prove the call allocates nothing.
namespace core_test {
uint64_t AllocationCount();
}
