#pragma once

#include "app/Options.h"

namespace app {

// Runs the game as the options say; returns the process exit status.
//   0 a finished run, 1 bad assets or a failed start, 2 a bad option or scene index.
int Run(const Options& options);

}  // namespace app
