#pragma once
// The order in which a fresh store gets its keys. The creation itself belongs to the components
// named here (each creates its own keys, with the conditions below); this table is the one
// overview of it, and the tests hold it against the key registry.

#include <string>
#include <string_view>
#include <vector>

struct FirstStartStep {
  /// The component that creates the keys.
  std::string_view creator;
  /// When, and on what condition, it writes them.
  std::string_view when;
  /// The key texts in the order they are written; composite keys by their pattern, with the
  /// parts written as {c} (category) and {e} (element).
  std::vector<std::string> keys;
};

/// The first start of the game, step by step: the menu scene's components, then the first
/// gameplay start.
const std::vector<FirstStartStep>& FirstStartOrder();
