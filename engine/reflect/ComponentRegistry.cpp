/*
 * Each registration is one Entry, reachable by name for creating components and by type for naming
 * them. The entries are held through unique_ptr, so the pointers in both maps stay valid while the
 * vector grows, and nothing here removes one. indexedNameOf and findOn are two directions of one
 * scheme and must count components the same way.
 */
#include "engine/reflect/ComponentRegistry.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/reflect/TypeName.h"

#include <charconv>

namespace engine {

bool ComponentRegistry::add(std::string name, std::type_index type, Factory create) {
  const Entry* byName = find(name);
  auto byType = byType_.find(type);
  // The repeated registration keeps the first factory; the new one is discarded.
  if (byName && byName->type == type) return true;
  if (byName) {
    logError("component name '{}' is already registered for {}; not registering {} under it", name,
             typeName(byName->type), typeName(type));
    return false;
  }
  if (byType != byType_.end()) {
    logError("{} is already registered as '{}'; not registering it again as '{}'", typeName(type), byType->second->name, name);
    return false;
  }
  if (name.empty() || !create) {
    logError("a component needs a name and a factory to be registered");
    return false;
  }
  entries_.push_back(std::make_unique<Entry>(Entry{std::move(name), type, std::move(create)}));
  // The name and factory were moved into the entry, so the maps are filled from the entry and not
  // from the parameters.
  const Entry* e = entries_.back().get();
  byName_.emplace(e->name, e);
  byType_.emplace(type, e);
  return true;
}

const ComponentRegistry::Entry* ComponentRegistry::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const ComponentRegistry::Entry* ComponentRegistry::find(const Component& component) const {
  auto it = byType_.find(std::type_index(typeid(component)));
  return it == byType_.end() ? nullptr : it->second;
}

std::unique_ptr<Component> ComponentRegistry::create(std::string_view name) const {
  const Entry* e = find(name);
  return e ? e->create() : nullptr;
}

std::string ComponentRegistry::nameOf(const Component& component) const {
  const Entry* e = find(component);
  return e ? e->name : std::string();
}

std::string ComponentRegistry::pathOf(const Component& component, const std::string& objectPath) const {
  const std::string type = indexedNameOf(component);
  return type.empty() ? std::string() : objectPath + ":" + type;
}

// The index counts live components of the same type that come earlier on the object. With Slider,
// Image, Slider, the last one is "Slider[1]". Destroying the first would turn it into plain
// "Slider", so these names are not lasting ids.
std::string ComponentRegistry::indexedNameOf(const Component& component) const {
  const Entry* e = find(component);
  if (!e) return {};
  std::size_t index = 0;
  for (const auto& c : component.object().components()) {
    if (c.get() == &component) break;
    if (c->alive() && find(*c) == e) ++index;
  }
  return index == 0 ? e->name : e->name + "[" + std::to_string(index) + "]";
}

Component* ComponentRegistry::findOn(const Object& object, std::string_view indexedName) const {
  std::string_view name;
  std::size_t index = 0;
  if (!splitIndex(indexedName, name, index)) return nullptr;
  const Entry* e = find(name);
  if (!e) return nullptr;
  for (const auto& c : object.components()) {
    if (!c->alive() || find(*c) != e) continue;
    // The index counts down over matches: for "Slider[1]" the first live Slider lowers it to 0 and
    // the second is returned. "Slider[0]" therefore means the same as "Slider".
    if (index == 0) return c.get();
    --index;
  }
  return nullptr;
}

std::vector<std::string> ComponentRegistry::names() const {
  std::vector<std::string> out;
  for (const auto& [name, e] : byName_) out.push_back(name);
  return out;
}

bool ComponentRegistry::splitIndex(std::string_view text, std::string_view& name, std::size_t& index) {
  index = 0;
  const std::size_t open = text.find('[');
  if (open == std::string_view::npos) {
    name = text;
    return !text.empty() && text.find(']') == std::string_view::npos;
  }
  name = text.substr(0, open);
  // The closing bracket check also protects the length below: with ']' last, after '[', the
  // subtraction cannot go under zero. "Slider[1]" has size 9 and open 6, leaving 1 digit.
  if (name.empty() || text.back() != ']') return false;
  const std::string_view digits = text.substr(open + 1, text.size() - open - 2);
  if (digits.empty()) return false;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
  // The whole text between the brackets must be a number, so "1x", "-1" and values too large for
  // size_t are refused.
  return ec == std::errc() && end == digits.data() + digits.size();
}

}  // namespace engine
