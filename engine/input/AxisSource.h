#pragma once
// Anything that answers "what is the value of this named axis now": the engine's Input, a game's
// registry of on-screen controls, a script. Readers take one of these, so which one feeds them
// is decided where they are set up.

#include <string_view>

namespace engine {

class AxisSource {
 public:
  virtual ~AxisSource() = default;
  /// The axis's current value; 0 for a name the source does not know.
  virtual float axis(std::string_view name) = 0;
};

}  // namespace engine
