#pragma once
// A reference to a template (prefab) by its name, the file name under assets/templates without
// ".json" ("Crate", "Vehicles/Tractor"). Files write it as that name, or null when empty; loading
// a scene checks that the template exists. spawnTemplate() makes a copy of it.

#include <string>

namespace engine {

struct TemplateRef {
  std::string name;

  bool empty() const { return name.empty(); }
  friend bool operator==(const TemplateRef&, const TemplateRef&) = default;
};

}  // namespace engine
