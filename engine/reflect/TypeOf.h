/*
 * Maps a C++ type at compile time to a FieldType object that reads and changes values of that type
 * through void pointers. typeOf<T>() takes the descriptor class that pickType chooses and builds
 * it once, as a function-local static. Container descriptors call typeOf again for their element
 * type, but only when asked for it. The void pointers are cast without a check, so a caller must
 * pair each value with the descriptor of its exact type.
 */
#pragma once
// typeOf<T>(): the FieldType descriptor of a C++ type, made once per type on first use.
//
// Supported: bool; every integer type (uint64 only up to the int64 range); float; double;
// std::string; enums (as their integer value); glm::vec2/vec3/vec4; glm::quat; engine::Color;
// AssetRef; TemplateRef; Ref<Object>; Ref<T> for a component class or an interface components
// implement; std::array<T, N>; std::vector<T> (not of bool); std::map<std::string, T>; and
// records: any type with a member `void describe(Fields&)` or a free `void describe(Fields&, T&)`
// declared in the type's own namespace (found by argument-dependent lookup). Anything else fails
// to compile with a message naming the requirement.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/AssetRef.h"
#include "engine/reflect/FieldType.h"
#include "engine/reflect/TemplateRef.h"
#include "engine/reflect/TypeName.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

// Declared ahead because the container descriptors call it for their elements, while its
// definition needs those descriptors.
template <class T>
const FieldType& typeOf();

namespace detail {

// Stops ordinary lookup here, so a record's free describe is found only next to the record.
void describe() = delete;

template <class T>
concept MemberDescribed = requires(T& t, Fields& f) { t.describe(f); };
template <class T>
concept FreeDescribed = requires(T& t, Fields& f) { describe(f, t); };

template <class T>
struct IsStdArray : std::false_type {};
template <class E, std::size_t N>
struct IsStdArray<std::array<E, N>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};
// Matches only std::string keys, with any comparator or allocator; a map with int keys ends at the
// static_assert in pickType.
template <class T>
struct IsStringMap : std::false_type {};
template <class V, class C, class A>
struct IsStringMap<std::map<std::string, V, C, A>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};
// Depends on the template argument, so the static_assert using it fires only when that branch is
// instantiated, not whenever the header is included.
template <class>
inline constexpr bool kUnsupported = false;

// Outside any class, so the call below is not captured by a member named describe.
template <class T>
void describeFree(Fields& fields, T& record) {
  describe(fields, record);
}

// Base of every descriptor here: supplies copying, so the derived classes add only what their kind
// needs.
template <class T>
class ValueType : public FieldType {
 public:
  using FieldType::FieldType;
  // The shared_ptr<void> remembers the deleter made for T, so the copy is destroyed as a T. A type
  // that cannot be copied gives null, which callers must expect.
  std::shared_ptr<void> clone(const void* value) const override {
    if constexpr (std::is_copy_constructible_v<T>) {
      return std::make_shared<T>(*static_cast<const T*>(value));
    } else {
      return nullptr;
    }
  }
  // Both pointers must refer to a T. False means T has no copy assignment and the target was not
  // touched.
  bool assign(void* to, const void* from) const override {
    if constexpr (std::is_copy_assignable_v<T>) {
      *static_cast<T*>(to) = *static_cast<const T*>(from);
      return true;
    } else {
      return false;
    }
  }
};

// For kinds with no access methods of their own: code handling these values looks at the kind and
// casts the pointer itself, as vectorMember does.
template <class T, FieldKind K>
class LeafType final : public ValueType<T> {
 public:
  LeafType() : ValueType<T>(K) {}
  std::string name() const override {
    switch (K) {
      case FieldKind::Bool: return "bool";
      case FieldKind::Float: return "float";
      case FieldKind::Double: return "double";
      case FieldKind::String: return "string";
      case FieldKind::Vec2: return "vec2";
      case FieldKind::Vec3: return "vec3";
      case FieldKind::Vec4: return "vec4";
      case FieldKind::Quat: return "quaternion";
      case FieldKind::Color: return "colour";
      case FieldKind::ObjectRef: return "object reference";
      case FieldKind::AssetRef: return "asset reference";
      case FieldKind::TemplateRef: return "template reference";
      default: return "value";
    }
  }
};

// Integers and enums share range-checked access through int64.
template <class T, class Stored, FieldKind K>
class IntegerType final : public ValueType<T> {
 public:
  IntegerType() : ValueType<T>(K) {}
  std::string name() const override {
    if constexpr (K == FieldKind::Enum) {
      return "enum " + typeName(typeid(T));
    } else {
      // The name comes from signedness and width, not from the spelling in the source: one
      // unsigned byte gives "uint" and 1 * 8, so "uint8".
      return (std::is_signed_v<Stored> ? "int" : "uint") + std::to_string(sizeof(Stored) * 8);
    }
  }
  std::int64_t getInt(const void* value) const override {
    return static_cast<std::int64_t>(static_cast<Stored>(*static_cast<const T*>(value)));
  }
  // The range is tested before narrowing, so 256 for a uint8 is refused instead of wrapping to 0,
  // and the old value stays. An enum is checked against its underlying type, not its enumerators:
  // one stored in a uint8 with three names still accepts 200.
  bool setInt(void* value, std::int64_t v) const override {
    if (v < minInt() || v > maxInt()) return false;
    *static_cast<T*>(value) = static_cast<T>(static_cast<Stored>(v));
    return true;
  }
  std::int64_t minInt() const override { return static_cast<std::int64_t>(std::numeric_limits<Stored>::min()); }
  std::int64_t maxInt() const override {
    // Casting the uint64 maximum to int64 would give -1; with a minimum of 0, setInt would then
    // refuse every number. The limit is therefore capped at the int64 maximum.
    if constexpr (std::is_unsigned_v<Stored> && sizeof(Stored) >= sizeof(std::int64_t)) {
      return std::numeric_limits<std::int64_t>::max();
    } else {
      return static_cast<std::int64_t>(std::numeric_limits<Stored>::max());
    }
  }
};

template <class T>
class RecordType final : public ValueType<T> {
 public:
  RecordType() : ValueType<T>(FieldKind::Record) {}
  std::string name() const override { return typeName(typeid(T)); }
  // The record is passed as non-const because describe hands out its members by reference. A
  // member describe wins when a type has both forms.
  void describe(void* record, Fields& fields) const override {
    T& r = *static_cast<T*>(record);
    if constexpr (MemberDescribed<T>) {
      r.describe(fields);
    } else {
      describeFree(fields, r);
    }
  }
};

template <class A, class E, std::size_t N>
class ArrayType final : public ValueType<A> {
 public:
  ArrayType() : ValueType<A>(FieldKind::Array) {}
  std::string name() const override { return "array of " + std::to_string(N) + " " + element()->name(); }
  // Looked up on call, not in the constructor, so building this descriptor does not build the
  // element's.
  const FieldType* element() const override { return &typeOf<E>(); }
  std::size_t size(const void*) const override { return N; }
  void* at(void* value, std::size_t index) const override {
    return index < N ? &(*static_cast<A*>(value))[index] : nullptr;
  }
  // The length is fixed, so this changes nothing and only tells the caller whether the count fits:
  // for N = 4, 4 succeeds while 3 and 5 fail.
  bool resize(void*, std::size_t count) const override { return count == N; }
};

template <class V, class E>
class ListType final : public ValueType<V> {
  static_assert(!std::is_same_v<E, bool>, "std::vector<bool> has no addressable elements; use std::vector<std::uint8_t>");

 public:
  ListType() : ValueType<V>(FieldKind::List) {}
  std::string name() const override { return "list of " + element()->name(); }
  // Asking late also lets a record hold a list of itself: resolving the element in the constructor
  // could re-enter a static still being initialised.
  const FieldType* element() const override { return &typeOf<E>(); }
  std::size_t size(const void* value) const override { return static_cast<const V*>(value)->size(); }
  // The pointer is good only until the list is resized, since growth may move the elements. Past
  // the end gives null.
  void* at(void* value, std::size_t index) const override {
    V& v = *static_cast<V*>(value);
    return index < v.size() ? &v[index] : nullptr;
  }
  bool resize(void* value, std::size_t count) const override {
    // Elements below the new count keep their values, added ones are value-initialised and surplus
    // ones are destroyed. E must be default constructible.
    static_cast<V*>(value)->resize(count);
    return true;
  }
};

template <class M, class E>
class MapType final : public ValueType<M> {
 public:
  MapType() : ValueType<M>(FieldKind::Map) {}
  std::string name() const override { return "map of " + element()->name(); }
  const FieldType* element() const override { return &typeOf<E>(); }
  // Returns copies in the map's sort order, so the list stays usable if entries are then added or
  // cleared.
  std::vector<std::string> keys(const void* value) const override {
    std::vector<std::string> out;
    for (const auto& [key, v] : *static_cast<const M*>(value)) out.push_back(key);
    return out;
  }
  // Never adds an entry, unlike insert. The key is copied to a std::string because std::map's
  // default comparator cannot search by string_view.
  void* find(void* value, std::string_view key) const override {
    M& m = *static_cast<M*>(value);
    auto it = m.find(std::string(key));
    return it == m.end() ? nullptr : &it->second;
  }
  // A key already present returns its existing slot with the value kept, so inserting a duplicate
  // does not reset it; a new key starts value-initialised.
  void* insert(void* value, const std::string& key) const override { return &(*static_cast<M*>(value))[key]; }
  void clear(void* value) const override { static_cast<M*>(value)->clear(); }
};

template <class T>
class ComponentRefType final : public ValueType<Ref<T>> {
  static_assert(std::is_base_of_v<Component, T> || std::is_polymorphic_v<T>,
                "Ref<T> fields need T to be a component or an interface components implement");

 public:
  ComponentRefType() : ValueType<Ref<T>>(FieldKind::ComponentRef) {}
  std::string name() const override { return "reference to " + typeName(typeid(T)); }
  Component* component(const void* value) const override {
    T* target = static_cast<const Ref<T>*>(value)->get();
    if constexpr (std::is_base_of_v<Component, T>) {
      return target;
    } else {
      // An interface T need not derive from Component, so this casts across to the Component side
      // of the same object. An empty reference stays null.
      return dynamic_cast<Component*>(target);
    }
  }
  // Null clears the reference and counts as success. A component that is not a T returns false and
  // leaves the reference as it was.
  bool setComponent(void* value, Component* target) const override {
    auto& ref = *static_cast<Ref<T>*>(value);
    if (!target) {
      ref.reset();
      return true;
    }
    T* t = dynamic_cast<T*>(target);
    if (!t) return false;
    ref.reset(t);
    return true;
  }
};

// Carries a type as a value, so pickType can return a descriptor type without constructing the
// descriptor.
template <class T>
struct Identity {
  using type = T;
};

// Used only inside decltype. The first match wins, so exact types must stand before the broader
// tests that would also accept them: bool is an integral type too, and would otherwise become an
// IntegerType.
template <class T>
auto pickType() {
  if constexpr (std::is_same_v<T, bool>) {
    return Identity<LeafType<T, FieldKind::Bool>>{};
  } else if constexpr (std::is_integral_v<T>) {
    return Identity<IntegerType<T, T, FieldKind::Int>>{};
  } else if constexpr (std::is_same_v<T, float>) {
    return Identity<LeafType<T, FieldKind::Float>>{};
  } else if constexpr (std::is_same_v<T, double>) {
    return Identity<LeafType<T, FieldKind::Double>>{};
  } else if constexpr (std::is_same_v<T, std::string>) {
    return Identity<LeafType<T, FieldKind::String>>{};
  } else if constexpr (std::is_enum_v<T>) {
    // The underlying type serves as Stored, so the enum's limits and conversions follow its real
    // storage.
    return Identity<IntegerType<T, std::underlying_type_t<T>, FieldKind::Enum>>{};
  } else if constexpr (std::is_same_v<T, glm::vec2>) {
    return Identity<LeafType<T, FieldKind::Vec2>>{};
  } else if constexpr (std::is_same_v<T, glm::vec3>) {
    return Identity<LeafType<T, FieldKind::Vec3>>{};
  } else if constexpr (std::is_same_v<T, glm::vec4>) {
    return Identity<LeafType<T, FieldKind::Vec4>>{};
  } else if constexpr (std::is_same_v<T, glm::quat>) {
    return Identity<LeafType<T, FieldKind::Quat>>{};
  } else if constexpr (std::is_same_v<T, Color>) {
    return Identity<LeafType<T, FieldKind::Color>>{};
  } else if constexpr (std::is_same_v<T, AssetRef>) {
    return Identity<LeafType<T, FieldKind::AssetRef>>{};
  } else if constexpr (std::is_same_v<T, TemplateRef>) {
    return Identity<LeafType<T, FieldKind::TemplateRef>>{};
  } else if constexpr (std::is_same_v<T, Ref<Object>>) {
    // Must come before the IsRef test, which Ref<Object> also matches and which would treat it as
    // a component reference.
    return Identity<LeafType<T, FieldKind::ObjectRef>>{};
  } else if constexpr (IsRef<T>::value) {
    return Identity<ComponentRefType<typename IsRef<T>::Target>>{};
  } else if constexpr (IsStdArray<T>::value) {
    return Identity<ArrayType<T, typename T::value_type, std::tuple_size_v<T>>>{};
  } else if constexpr (IsVector<T>::value) {
    return Identity<ListType<T, typename T::value_type>>{};
  } else if constexpr (IsStringMap<T>::value) {
    // Records are tested after this, so a describe cannot replace the handling of the kinds above.
    return Identity<MapType<T, typename T::mapped_type>>{};
  } else if constexpr (MemberDescribed<T> || FreeDescribed<T>) {
    return Identity<RecordType<T>>{};
  } else {
    static_assert(kUnsupported<T>,
                  "not a field type: give it a member describe(Fields&) or a free describe(Fields&, T&) in its "
                  "namespace, or use a supported kind (see engine/reflect/TypeOf.h)");
    return Identity<void>{};
  }
}

template <class T>
using TypeFor = typename decltype(pickType<T>())::type;

}  // namespace detail

// Const and volatile are stripped, so const float and float share one descriptor; a reference type
// is not stripped. The static is built on first call, and the language makes that thread-safe.
template <class T>
const FieldType& typeOf() {
  // Descriptors hold no state, so one shared instance per type is safe to hand out.
  static const detail::TypeFor<std::remove_cv_t<T>> instance;
  return instance;
}

}  // namespace engine
