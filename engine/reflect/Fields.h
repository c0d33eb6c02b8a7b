#pragma once
// The one visitor every described type is written against. A record lists its fields in
// declaration order under their exact names, either as a member
//
//   struct Level { float levelTime = 0; std::vector<CheckPoint> checkPoints;
//                  void describe(engine::Fields& f) { f("levelTime", levelTime); f("checkPoints", checkPoints); } };
//
// or, for a plain struct that cannot have members added, as a free function found next to it:
//
//   void describe(engine::Fields& f, CheckPoint& p) { f("position", p.position); f("radius", p.radius); }
//
// Components override Component::describe the same way and call their base's first. The JSON
// reader and writer, scene files, copies and the path reader are all Fields implementations, so
// what describe() lists is exactly what each of them sees.

#include "engine/reflect/FieldType.h"
#include "engine/reflect/TypeOf.h"

#include <string_view>

namespace engine {

class Fields {
 public:
  virtual ~Fields() = default;

  template <class T>
  Fields& operator()(std::string_view name, T& value) {
    field(name, &value, typeOf<T>());
    return *this;
  }

  /// One described field: `value` points at an object of `type`. Valid only during the call.
  virtual void field(std::string_view name, void* value, const FieldType& type) = 0;
};

}  // namespace engine
