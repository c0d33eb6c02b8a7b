#pragma once
// Why a value could not be read, found or written: where inside the value it went wrong and what
// was expected there. Readers return one instead of throwing, and leave their target unchanged.

#include <string>

namespace engine {

struct FieldError {
  /// Field names and indices from the top of the value: "checkPoints[2].position.x"; empty when
  /// the value as a whole was wrong (bad syntax, wrong shape at the top).
  std::string path;
  /// What was wrong, with what was expected: `expected a number, got "fast"`.
  std::string message;

  /// "path: message", or the message alone when the path is empty.
  std::string text() const { return path.empty() ? message : path + ": " + message; }
};

}  // namespace engine
