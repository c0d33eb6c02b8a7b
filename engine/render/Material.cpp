/*
 * Duplicates a material through its copy constructor into a separately owned instance.
 */
#include "engine/render/Material.h"

namespace engine {

std::shared_ptr<Material> Material::clone() const { return std::make_shared<Material>(*this); }

}  // namespace engine
