#pragma once

#include "app/Options.h"

namespace furrow {

/// Runs the game as the options say and returns the process exit code.
int run(const Options& options);

}  // namespace furrow
