#pragma once

#include "app/Options.h"

#include <iosfwd>

namespace furrow {

/// Runs the game as the options say and returns the process exit code. What the run itself prints
/// goes to `out` (a script's JSON lines, a profile's summary) and `err` (why it cannot run); the
/// engine's log keeps its own destination. Tests run it in their process and pass their own
/// streams, since the browser build's runtime cannot redirect a process's standard streams.
int run(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace furrow
