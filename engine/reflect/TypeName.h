#pragma once
// Readable C++ type names for messages ("game::Level" rather than a mangled symbol).

#include <string>
#include <typeindex>

namespace engine {

/// Takes typeid(...) as well as a stored std::type_index.
std::string typeName(std::type_index type);

}  // namespace engine
