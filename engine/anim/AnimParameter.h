#pragma once
// A named input of an Animator, declared by scene content. Game code writes the value by name;
// the Animator's motions read it.

#include <string>

namespace engine {

class Fields;

struct AnimParameter {
  enum class Kind { Bool, Float, Int, Trigger };

  std::string name;
  Kind kind = Kind::Bool;
  /// The starting value: non-zero is true for bools and triggers; ints take the nearest whole number.
  float defaultValue = 0;

  void describe(Fields& f);
};

}  // namespace engine
