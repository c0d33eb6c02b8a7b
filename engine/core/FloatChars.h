#pragma once
// Floating-point std::from_chars and std::to_chars for every standard library the game builds
// with. Where the library has them these are the library's own; where it lacks them (the web
// toolchain's) they are rebuilt on strtod and printf with the same results: the same accepted text
// (no leading blanks or '+', no hex), the same errors, and the shortest text that reads back
// exactly.

#include <charconv>

namespace engine {

/// std::from_chars in the general format: on failure `value` is left as it was.
std::from_chars_result floatFromChars(const char* first, const char* last, double& value);
std::from_chars_result floatFromChars(const char* first, const char* last, float& value);

/// std::to_chars with chars_format::scientific and no precision: the fewest digits that read back
/// as `value` ("1.5e+00", "1e-01", "inf", "-nan").
std::to_chars_result floatToCharsScientific(char* first, char* last, double value);
std::to_chars_result floatToCharsScientific(char* first, char* last, float value);

}  // namespace engine
