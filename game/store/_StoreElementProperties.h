#pragma once
// One vehicle of the store's catalogue.

#include "engine/core/Ref.h"
#include "engine/reflect/Fields.h"

#include <cstdint>
#include <string>

namespace engine {
class Object;
}

struct _StoreElementProperties {
  std::string _Name;
  float _Price = 0;
  std::int32_t Hp = 0;
  std::int32_t Speed = 0;
  std::int32_t Weight = 0;
  /// The element's place in the store's display, whose pose the store camera takes.
  engine::Ref<engine::Object> _Object;

  void describe(engine::Fields& f) {
    f("_Name", _Name);
    f("_Price", _Price);
    f("Hp", Hp);
    f("Speed", Speed);
    f("Weight", Weight);
    f("_Object", _Object);
  }
};
