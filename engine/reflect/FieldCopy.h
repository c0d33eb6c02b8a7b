#pragma once
// Copying described values field by field, and finding the references inside them: what a copy
// of an object tree needs to carry its components' settings over and re-point references.

#include "engine/reflect/FieldType.h"

#include <functional>

namespace engine {

/// Copies every described field of `from` into `to`; both are records of `type`. Fields are
/// copied whole (lists, nested records), so references inside still point where they did.
void copyFields(const void* from, void* to, const FieldType& type);
/// The same for two components; `to` must be of exactly the same type as `from`.
void copyFields(const Component& from, Component& to);

/// Calls `visit` with every ObjectRef and ComponentRef anywhere inside the value, searching
/// records, arrays, lists and map values.
void forEachRef(FieldSlot value, const std::function<void(FieldSlot)>& visit);
void forEachRef(Component& component, const std::function<void(FieldSlot)>& visit);

}  // namespace engine
