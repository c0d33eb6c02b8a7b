#pragma once
// The fields of one record, collected by running its describe(): for code that needs them all at
// once (by name, by position, or two records side by side).

#include "engine/reflect/Fields.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FieldList : public Fields {
 public:
  struct Entry {
    std::string name;
    FieldSlot slot;
  };

  /// The fields of `record`, which must be of a Record type.
  static FieldList of(void* record, const FieldType& type);
  static FieldList of(Component& component);

  void field(std::string_view name, void* value, const FieldType& type) override;

  const std::vector<Entry>& entries() const { return entries_; }
  std::size_t size() const { return entries_.size(); }
  const Entry* find(std::string_view name) const;
  /// "speed, axis, target": for messages that list what would have been accepted.
  std::string names() const;

 private:
  std::vector<Entry> entries_;
};

}  // namespace engine
