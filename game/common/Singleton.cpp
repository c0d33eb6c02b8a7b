/*
 * Derives an object name from a type by cutting everything through the last "::", so a::B gives B.
 */
#include "game/common/Singleton.h"

#include "engine/reflect/TypeName.h"

#include <typeindex>

namespace singleton_detail {

std::string objectName(const std::type_info& type) {
  std::string name = engine::typeName(std::type_index(type));
  if (auto colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
  return name;
}

}  // namespace singleton_detail
