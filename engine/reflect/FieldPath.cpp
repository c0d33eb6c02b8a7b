/*
 * Follows a path from left to right with one cursor slot: a bracket moves it to an element, a name
 * to a record field, map value or vector member. The helpers return a message on failure and leave
 * the slot alone; findField adds how much of the path was followed. The caller's `out` is set only
 * when the whole path has resolved.
 */
#include "engine/reflect/FieldPath.h"

#include "engine/reflect/FieldList.h"
#include "engine/reflect/VectorMembers.h"

#include <fmt/format.h>

#include <charconv>

namespace engine {
namespace {

bool isVectorLike(FieldKind kind) {
  return kind == FieldKind::Vec2 || kind == FieldKind::Vec3 || kind == FieldKind::Vec4 || kind == FieldKind::Quat ||
         kind == FieldKind::Color;
}

std::optional<std::string> member(FieldSlot& slot, std::string_view name, std::string_view typeName) {
  const FieldType& type = *slot.type;
  switch (type.kind()) {
    case FieldKind::Record: {
      const FieldList fields = FieldList::of(slot.value, type);
      const FieldList::Entry* e = fields.find(name);
      if (!e) {
        return fmt::format("no field '{}' in {} (it has {})", name, typeName.empty() ? type.name() : std::string(typeName),
                           fields.names());
      }
      // The entry dies with `fields`, but the slot copied from it points into the record itself.
      slot = e->slot;
      return std::nullopt;
    }
    case FieldKind::Map: {
      void* value = type.find(slot.value, name);
      if (!value) return fmt::format("no key '{}' in this {}", name, type.name());
      slot = {value, type.element()};
      return std::nullopt;
    }
    default:
      if (isVectorLike(type.kind())) {
        if (float* f = detail::vectorMember(slot.value, type.kind(), name)) {
          slot = {f, &typeOf<float>()};
          return std::nullopt;
        }
      }
      return fmt::format("a {} has no member '{}'", type.name(), name);
  }
}

std::optional<std::string> element(FieldSlot& slot, std::string_view digits) {
  const FieldType& type = *slot.type;
  if (type.kind() != FieldKind::Array && type.kind() != FieldKind::List) {
    return fmt::format("a {} has no elements to index", type.name());
  }
  std::size_t index = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
  // The whole text must be a number: "2x" parses as 2 but stops before the x, and "-1" is refused
  // because the index is unsigned.
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
    return fmt::format("'[{}]' is not an index", digits);
  }
  const std::size_t size = type.size(slot.value);
  if (index >= size) return fmt::format("index {} is out of range ({} elements)", index, size);
  slot = {type.at(slot.value, index), type.element()};
  return std::nullopt;
}

}  // namespace

std::optional<FieldError> findField(FieldSlot root, std::string_view path, FieldSlot& out, std::string_view rootName) {
  FieldSlot slot = root;
  std::size_t i = 0;
  // The path as far as it was followed, for the error.
  auto fail = [&](std::size_t upTo, std::string message) {
    return FieldError{std::string(path.substr(0, upTo)), std::move(message)};
  };
  while (i < path.size()) {
    if (path[i] == '[') {
      const std::size_t close = path.find(']', i);
      if (close == std::string_view::npos) return fail(path.size(), "missing ']'");
      // The reported path includes the failing bracket: "points[9].x" on three elements gives
      // "points[9]" as the place.
      if (auto problem = element(slot, path.substr(i + 1, close - i - 1))) return fail(close + 1, *problem);
      i = close + 1;
      continue;
    }
    if (path[i] == '.') {
      // Stops ".a", "a.", "a..b" and "a.[0]".
      if (i == 0 || i + 1 == path.size() || path[i + 1] == '.' || path[i + 1] == '[') {
        return fail(i + 1, "a '.' must be followed by a name");
      }
      ++i;
    } else if (i != 0) {
      // A name runs up to the next '.', '[' or the end, so this is reached only behind a bracket,
      // as in "grid[1]x".
      return fail(i, "expected '.' or '[' after ']'");
    }
    const std::size_t end = path.find_first_of(".[", i);
    const std::size_t stop = end == std::string_view::npos ? path.size() : end;
    // The name given for the root applies to the first step alone; deeper records go by their
    // type's name.
    if (auto problem = member(slot, path.substr(i, stop - i), i == 0 ? rootName : std::string_view{})) {
      return fail(stop, *problem);
    }
    i = stop;
  }
  out = slot;
  return std::nullopt;
}

}  // namespace engine
