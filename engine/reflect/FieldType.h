#pragma once
// The run-time description of one C++ type that can appear in a described field. Readers,
// writers, copies and the path reader work on (pointer, FieldType) pairs, so one describe()
// per record serves all of them. typeOf<T>() (TypeOf.h) makes the descriptor of a type.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class Fields;

enum class FieldKind {
  Bool,
  Int,  // any integer type; bytes and counters alike
  Float,
  Double,
  String,
  Enum,  // stored and written as its integer value
  Vec2,
  Vec3,
  Vec4,
  Quat,
  Color,
  Record,  // a type with describe(): a struct, a class or a component
  Array,   // std::array: a fixed number of elements
  List,    // std::vector
  Map,     // std::map<std::string, T>
  ObjectRef,
  ComponentRef,
  AssetRef,
  TemplateRef,
};

/// Operations a kind does not have answer with an empty result; callers switch on kind() first.
/// Leaf kinds (Bool, Float, Double, String, Vec*, Quat, Color, ObjectRef, AssetRef, TemplateRef)
/// are used by casting the pointer to their one C++ type (bool, float, ..., Ref<Object>, ...).
class FieldType {
 public:
  explicit FieldType(FieldKind kind) : kind_(kind) {}
  FieldType(const FieldType&) = delete;
  FieldType& operator=(const FieldType&) = delete;
  virtual ~FieldType() = default;

  FieldKind kind() const { return kind_; }
  /// A short name for messages: "float", "list of Level", "enum Weather".
  virtual std::string name() const = 0;

  /// A separate copy of the value (readers fill a copy and assign it on success); null when the
  /// type cannot be copied (components).
  virtual std::shared_ptr<void> clone(const void* value) const = 0;
  /// Copy-assigns; false when the type cannot be copied.
  virtual bool assign(void* to, const void* from) const = 0;

  // Int and Enum.
  virtual std::int64_t getInt(const void* /*value*/) const { return 0; }
  /// False, and nothing written, when `v` is outside minInt()..maxInt().
  virtual bool setInt(void* /*value*/, std::int64_t /*v*/) const { return false; }
  virtual std::int64_t minInt() const { return 0; }
  virtual std::int64_t maxInt() const { return 0; }

  // Record.
  virtual void describe(void* /*record*/, Fields& /*fields*/) const {}

  // Array, List and Map: the element (or mapped value) type.
  virtual const FieldType* element() const { return nullptr; }
  // Array and List.
  virtual std::size_t size(const void* /*value*/) const { return 0; }
  virtual void* at(void* /*value*/, std::size_t /*index*/) const { return nullptr; }
  /// Lists only; new elements are default-constructed.
  virtual bool resize(void* /*value*/, std::size_t /*count*/) const { return false; }

  // Map.
  virtual std::vector<std::string> keys(const void* /*value*/) const { return {}; }
  virtual void* find(void* /*value*/, std::string_view /*key*/) const { return nullptr; }
  /// The value under `key`, default-constructed if it was not there.
  virtual void* insert(void* /*value*/, const std::string& /*key*/) const { return nullptr; }
  virtual void clear(void* /*value*/) const {}

  // ComponentRef: Ref<T> of a component class or of an interface components implement.
  virtual Component* component(const void* /*value*/) const { return nullptr; }
  /// Points the reference at `target` (null empties it); false when the target is not a T.
  virtual bool setComponent(void* /*value*/, Component* /*target*/) const { return false; }

 private:
  FieldKind kind_;
};

/// One value somewhere in memory together with its type.
struct FieldSlot {
  void* value = nullptr;
  const FieldType* type = nullptr;
};

}  // namespace engine
