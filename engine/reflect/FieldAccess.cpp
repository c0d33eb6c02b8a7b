/*
 * One field of a live world is read or written as JSON, addressed by an object path and a dotted
 * field path whose first part names the component. The public methods differ only in the callback
 * they hand to withField, which finds the field, runs the callback on its slot and then makes a
 * successful change take effect. Transform, Object and World go through temporary copies, while
 * registered components are reached directly. An empty optional means success.
 */
#include "engine/reflect/FieldAccess.h"

#include "engine/core/World.h"
#include "engine/reflect/ComponentRegistry.h"
#include "engine/reflect/FieldPath.h"
#include "engine/reflect/TransformFields.h"
#include "engine/reflect/WorldPaths.h"

namespace engine {
namespace {

// Where the component part of a field path ends: "Slider[1].value" -> "Slider[1]".
std::size_t componentEnd(std::string_view fieldPath) {
  // Without a dot the whole text is the component name, and withField then looks up an empty
  // remaining path.
  const std::size_t dot = fieldPath.find('.');
  return dot == std::string_view::npos ? fieldPath.size() : dot;
}

// Builds the list for the "no such component" message, using indexed names so that each can be
// typed back as a path. Unregistered types are left out because they have no name.
std::string componentNames(const Object& object, const ComponentRegistry& registry) {
  std::string out = "Transform";
  for (const auto& c : object.components()) {
    if (!c->alive()) continue;
    const std::string name = registry.indexedNameOf(*c);
    if (!name.empty()) out += ", " + name;
  }
  return out;
}

}  // namespace

// The callback returns an error or nothing, and `changes` must be true when it writes: that flag
// is what applies the copy or notifies the component afterwards.
template <class F>
std::optional<FieldError> FieldAccess::withField(std::string_view objectPath, std::string_view fieldPath, bool changes,
                                                 F&& use) const {
  Object* object = world_.findPath(objectPath);
  if (!object) return FieldError{"", "no object at path '" + std::string(objectPath) + "'"};
  const std::size_t end = componentEnd(fieldPath);
  const std::string_view componentName = fieldPath.substr(0, end);
  // For "Slider[1].value" end is 9, so this is "value"; the dot itself belongs to neither part.
  const std::string_view rest = end < fieldPath.size() ? fieldPath.substr(end + 1) : std::string_view{};
  // Errors finding the field carry the path as far as it went; errors reading a value carry the
  // path inside that value. Either way the caller sees it from the component on.
  auto joined = [](std::string_view outer, const std::string& inner) {
    if (inner.empty()) return std::string(outer);
    // An index attaches directly and a name takes a dot: "Slider.items" with "[2]" gives
    // "Slider.items[2]", with "x" it gives "Slider.items.x".
    return std::string(outer) + (inner.front() == '[' ? "" : ".") + inner;
  };
  auto located = [&](std::optional<FieldError> error) {
    if (error) error->path = joined(componentName, error->path);
    return error;
  };
  auto inside = [&](std::optional<FieldError> error) {
    if (error) error->path = joined(fieldPath, error->path);
    return error;
  };

  // The built-in names are compared before the registry is asked, so a component registered under
  // one of them could not be reached here.
  if (componentName == "Transform") {
    TransformFields placement = TransformFields::of(object->transform());
    FieldSlot slot;
    if (auto error = findField({&placement, &typeOf<TransformFields>()}, rest, slot)) return located(error);
    if (auto error = use(slot)) return inside(error);
    // The copy is applied only after the callback succeeded, so a value that fails halfway leaves
    // the real transform as it was.
    if (changes) placement.applyTo(object->transform());
    return std::nullopt;
  }
  if (componentName == "Object") {
    ObjectFields state = ObjectFields::of(*object);
    FieldSlot slot;
    if (auto error = findField({&state, &typeOf<ObjectFields>()}, rest, slot)) return located(error);
    if (auto error = use(slot)) return inside(error);
    if (changes) state.applyTo(*object);
    return std::nullopt;
  }
  if (componentName == "World") {
    // Refused before the field is looked up, so a write to World gives this error even when the
    // rest of the path names nothing.
    if (changes) return FieldError{"World", "world placement is read only; write Transform fields instead"};
    WorldPlacement placement = WorldPlacement::of(object->transform());
    FieldSlot slot;
    if (auto error = findField({&placement, &typeOf<WorldPlacement>()}, rest, slot)) return located(error);
    return inside(use(slot));
  }
  Component* component = registry_.findOn(*object, componentName);
  if (!component) {
    return FieldError{std::string(componentName), "no such component on '" + std::string(objectPath) + "' (it has " +
                                                       componentNames(*object, registry_) + ")"};
  }
  FieldSlot slot;
  // The lookup gets the registered name without its index, "Slider" for "Slider[1]", while error
  // paths keep the indexed form the caller wrote.
  if (auto error = findField({component, &typeOf<Component>()}, rest, slot, registry_.nameOf(*component))) {
    return located(error);
  }
  if (auto error = use(slot)) return inside(error);
  // The component was changed in place, so there is no copy to apply. It is told about the write
  // only once it has been created.
  if (changes && component->created()) component->onFieldsWritten();
  return std::nullopt;
}

std::optional<FieldError> FieldAccess::read(std::string_view objectPath, std::string_view fieldPath, Json& out) const {
  const WorldPaths paths(world_, registry_);
  // Passing false for changes means nothing is applied and no component is notified; out is
  // assigned only when the field was found.
  return withField(objectPath, fieldPath, false, [&](FieldSlot slot) -> std::optional<FieldError> {
    out = writeJson(slot.value, *slot.type, &paths);
    return std::nullopt;
  });
}

std::optional<FieldError> FieldAccess::write(std::string_view objectPath, std::string_view fieldPath,
                                             const Json& value) const {
  const WorldPaths paths(world_, registry_);
  JsonOptions options;
  options.paths = &paths;
  return withField(objectPath, fieldPath, true,
                   [&](FieldSlot slot) { return readJson(value, slot.value, *slot.type, options); });
}

std::optional<FieldError> FieldAccess::writeText(std::string_view objectPath, std::string_view fieldPath,
                                                 std::string_view text) const {
  const WorldPaths paths(world_, registry_);
  JsonOptions options;
  options.paths = &paths;
  // The field's kind decides how the text is understood. Strings and references take it verbatim,
  // so Hello needs no quotes and null written to a string is the word itself. Other kinds parse it
  // as JSON first, so 1.5 becomes a number.
  return withField(objectPath, fieldPath, true, [&](FieldSlot slot) -> std::optional<FieldError> {
    switch (slot.type->kind()) {
      case FieldKind::String:
      case FieldKind::ObjectRef:
      case FieldKind::ComponentRef:
      case FieldKind::AssetRef:
      case FieldKind::TemplateRef: return readJson(Json(std::string(text)), slot.value, *slot.type, options);
      default: {
        Json value;
        // A parse error returns before the slot is touched.
        if (auto error = parseJson(text, value)) return error;
        return readJson(value, slot.value, *slot.type, options);
      }
    }
  });
}

}  // namespace engine
