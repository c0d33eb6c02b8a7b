/*
 * Copies described values and finds the references inside them, both through FieldList. A copy
 * runs describe() on source and target and assigns the fields pairwise by position. The search
 * walks one value recursively and hands the callback slots that point into the live value, so it
 * can re-point a reference in place.
 */
#include "engine/reflect/FieldCopy.h"

#include "engine/reflect/FieldList.h"

#include <cassert>
#include <typeinfo>

namespace engine {
namespace {

void copyLists(const FieldList& from, const FieldList& to) {
  assert(from.size() == to.size() && "a type's describe() must list the same fields every time");
  // The double bound keeps a build without asserts from indexing past the shorter list.
  for (std::size_t i = 0; i < from.size() && i < to.size(); ++i) {
    const FieldSlot& src = from.entries()[i].slot;
    to.entries()[i].slot.type->assign(to.entries()[i].slot.value, src.value);
  }
}

void walk(FieldSlot slot, const std::function<void(FieldSlot)>& visit) {
  const FieldType& type = *slot.type;
  switch (type.kind()) {
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef: visit(slot); return;
    case FieldKind::Record: {
      const FieldList fields = FieldList::of(slot.value, type);
      for (const FieldList::Entry& e : fields.entries()) walk(e.slot, visit);
      return;
    }
    case FieldKind::Array:
    case FieldKind::List: {
      const std::size_t n = type.size(slot.value);
      for (std::size_t i = 0; i < n; ++i) walk({type.at(slot.value, i), type.element()}, visit);
      return;
    }
    case FieldKind::Map:
      // Keys are plain strings, so just the mapped values can hold references.
      for (const std::string& key : type.keys(slot.value)) walk({type.find(slot.value, key), type.element()}, visit);
      return;
    default: return;
  }
}

}  // namespace

void copyFields(const void* from, void* to, const FieldType& type) {
  copyLists(FieldList::of(const_cast<void*>(from), type), FieldList::of(to, type));
}

void copyFields(const Component& from, Component& to) {
  assert(typeid(from) == typeid(to) && "fields copy between components of one type");
  // With asserts compiled out, a mismatch leaves `to` untouched; pairing by position would
  // otherwise assign values through another field's type.
  if (typeid(from) != typeid(to)) return;
  copyLists(FieldList::of(const_cast<Component&>(from)), FieldList::of(to));
}

void forEachRef(FieldSlot value, const std::function<void(FieldSlot)>& visit) { walk(value, visit); }

void forEachRef(Component& component, const std::function<void(FieldSlot)>& visit) {
  const FieldList fields = FieldList::of(component);
  for (const FieldList::Entry& e : fields.entries()) walk(e.slot, visit);
}

}  // namespace engine
