#pragma once
// Finding one value inside a described value by a path: field names joined by dots, list and
// array elements by index in brackets, vector and colour members by name, map values by key:
//   "levelTime"   "checkPoints[2].position.x"   "tint.a"   "prices.wheat"   "grid[1][0]"
// Map keys holding '.' or '[' cannot be reached this way.

#include "engine/reflect/FieldError.h"
#include "engine/reflect/FieldType.h"

#include <optional>
#include <string_view>

namespace engine {

/// Sets `out` to the value `path` names inside `root` (an empty path names `root` itself).
/// `rootName` stands for the root's type name in messages (a component's registered name).
[[nodiscard]] std::optional<FieldError> findField(FieldSlot root, std::string_view path, FieldSlot& out,
                                                  std::string_view rootName = {});

}  // namespace engine
