#pragma once

// The voice tests speak for real, into a cache directory of their own that every test of this
// program shares (lines are synthesized once per run, not once per test), and never into the
// user's cache.

#include <string>

namespace voices_test {

// The shared cache directory, made when the program starts.
const std::string& CacheDir();

// Speech on, the library forgotten, so the next use reads the files and the cache afresh.
void FreshLibrary();

}  // namespace voices_test
