#pragma once
// The named float members of the vector-like field kinds (vec2/3/4, quat, colour), shared by the
// JSON reader and writer and the path reader. Internal to engine/reflect.

#include "engine/core/Color.h"
#include "engine/reflect/FieldType.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string_view>

namespace engine::detail {

struct VectorMembers {
  const char* const* names;
  int count;
};

inline VectorMembers vectorMembers(FieldKind kind) {
  static constexpr const char* kXyzw[] = {"x", "y", "z", "w"};
  static constexpr const char* kRgba[] = {"r", "g", "b", "a"};
  switch (kind) {
    case FieldKind::Vec2: return {kXyzw, 2};
    case FieldKind::Vec3: return {kXyzw, 3};
    case FieldKind::Vec4:
    case FieldKind::Quat: return {kXyzw, 4};
    case FieldKind::Color: return {kRgba, 4};
    default: return {nullptr, 0};
  }
}

template <class V>
float* xyzw(V& v, int i) {
  float* parts[] = {&v.x, &v.y, &v.z, &v.w};
  return parts[i];
}

/// The i-th member (in the order vectorMembers names them) of a value of a vector-like kind.
inline float* vectorMember(void* value, FieldKind kind, int i) {
  switch (kind) {
    case FieldKind::Vec2: {
      auto& v = *static_cast<glm::vec2*>(value);
      return i == 0 ? &v.x : &v.y;
    }
    case FieldKind::Vec3: {
      auto& v = *static_cast<glm::vec3*>(value);
      float* parts[] = {&v.x, &v.y, &v.z};
      return parts[i];
    }
    case FieldKind::Vec4: return xyzw(*static_cast<glm::vec4*>(value), i);
    // By name, so the text says x, y, z, w whatever order glm keeps them in.
    case FieldKind::Quat: return xyzw(*static_cast<glm::quat*>(value), i);
    case FieldKind::Color: {
      auto& c = *static_cast<Color*>(value);
      float* parts[] = {&c.r, &c.g, &c.b, &c.a};
      return parts[i];
    }
    default: return nullptr;
  }
}

/// The member called `name`, or null.
inline float* vectorMember(void* value, FieldKind kind, std::string_view name) {
  const VectorMembers m = vectorMembers(kind);
  for (int i = 0; i < m.count; ++i) {
    if (name == m.names[i]) return vectorMember(value, kind, i);
  }
  return nullptr;
}

}  // namespace engine::detail
