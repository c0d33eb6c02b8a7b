/*
 * Collects fields by passing an empty list to describe(), which calls field() back for each one.
 * An entry owns its name but merely points at the value, so a list must not outlive the record it
 * was made from.
 */
#include "engine/reflect/FieldList.h"

namespace engine {

FieldList FieldList::of(void* record, const FieldType& type) {
  FieldList list;
  type.describe(record, list);
  return list;
}

FieldList FieldList::of(Component& component) {
  FieldList list;
  component.describe(list);
  return list;
}

void FieldList::field(std::string_view name, void* value, const FieldType& type) {
  entries_.push_back({std::string(name), {value, &type}});
}

const FieldList::Entry* FieldList::find(std::string_view name) const {
  // If a name is listed twice, the first entry wins.
  for (const Entry& e : entries_) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

std::string FieldList::names() const {
  if (entries_.empty()) return "none";
  std::string out;
  for (const Entry& e : entries_) {
    if (!out.empty()) out += ", ";
    out += e.name;
  }
  return out;
}

}  // namespace engine
