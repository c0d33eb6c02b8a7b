/*
 * Builds world objects from JSON in two passes. The first walks the entries, creating objects,
 * components and nested template instances and setting names, tags and transforms at once, while
 * component fields are only queued. The second reads that queue, once the objects the fields may
 * refer to exist. Each file, and each placing of a template, gets its own Scope of paths, used to
 * resolve references and to label errors. Problems are logged and added to an error list. A
 * Builder serves one load, and its queue points into JSON that must live until readFields returns.
 */
#include "engine/assets/SceneLoader.h"

#include "engine/assets/AssetLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/FieldList.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/TransformFields.h"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <string>

namespace engine {
namespace {

// Templates may place templates; deeper than this is a mistake in the files, not a design.
constexpr std::size_t kMaxTemplateNesting = 16;

// What one file can see: the objects it built, under their paths as that file writes them.
struct Scope {
  std::string file;
  std::string placedAt;
  // Keys start at the file's own root: a template copy placed under "Yard" has "Crate" here, while
  // the Scope of the file placing it has "Yard/Crate". The objects are not owned.
  std::map<std::string, Object*, std::less<>> objects;
};

// References in a file name objects by their paths in that same file, so a template's own
// references find its own copy wherever it is placed and whatever it is renamed to. A path the
// file does not have is looked up in the world (objects kept across loads, or around a spawn).
class FilePaths : public RefPaths {
 public:
  FilePaths(const Scope& scope, const World& world, const AssetLibrary& library)
      : scope_(scope), world_(world), library_(library) {}

  std::string pathOf(const Object& object) const override { return object.path(); }
  std::string pathOf(const Component& component) const override {
    return library_.components().pathOf(component, component.object().path());
  }
  Object* findObject(std::string_view path) const override {
    if (auto it = scope_.objects.find(path); it != scope_.objects.end()) return it->second;
    return world_.findPath(path);
  }
  Component* findComponent(const Object& object, std::string_view type) const override {
    return library_.components().findOn(object, type);
  }
  // Looks only for the file; a template that exists but does not parse passes here and fails when
  // it is placed.
  std::optional<std::string> checkTemplate(std::string_view name) const override {
    if (library_.hasTemplate(name)) return std::nullopt;
    return "no template named '" + std::string(name) + "'";
  }
  std::optional<std::string> checkAsset(std::string_view path) const override { return library_.checkAsset(path); }

 private:
  const Scope& scope_;
  const World& world_;
  const AssetLibrary& library_;
};

// Component fields wait for the second pass, when every object they may refer to exists.
struct PendingFields {
  // Points into Builder::scopes_, whose elements do not move as more are added.
  const Scope* scope;
  std::string object;
  Component* component;
  std::string type;
  // Not owned: a part of a template held in Builder::documents_, or of the scene document that the
  // calling load method keeps on its stack.
  const Json* fields;
};

std::string joinPath(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : parent + "/" + name;
}

// An index joins without a dot: "path" and "[2]" give "path[2]", while "transform" and
// "position.x" give "transform.position.x". An empty inner part means the error concerns the outer
// field as a whole.
std::string joinField(const std::string& outer, const std::string& inner) {
  if (inner.empty()) return outer;
  return outer + (inner.front() == '[' ? "" : ".") + inner;
}

// Levenshtein distance: the fewest single-character insertions, deletions and replacements that
// turn one name into the other. One row of the table is kept and overwritten line by line.
// "Spiner" against "Spinner" gives 1; a difference in case counts as a replacement.
std::size_t editDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      // Here row[j] still holds the previous line's value, row[j - 1] already this line's, and
      // `diagonal` the previous line's value one column to the left, which `above` saves before it
      // is overwritten.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The registered name a misspelling most likely meant, or empty when none is close.
std::string closest(std::string_view name, const std::vector<std::string>& names) {
  std::string best;
  // One more than the largest distance accepted, as the test below is a strict less-than: names of
  // up to 11 characters may be 2 off, one of 12 characters 3. On a tie the earlier name in the
  // list stays.
  std::size_t bestDistance = std::max<std::size_t>(2, name.size() / 4) + 1;
  for (const std::string& n : names) {
    const std::size_t d = editDistance(name, n);
    if (d < bestDistance) {
      best = n;
      bestDistance = d;
    }
  }
  return best;
}

class Builder {
 public:
  Builder(World& world, AssetLibrary& library, std::vector<LoadError>& errors)
      : world_(world), library_(library), errors_(errors) {}

  std::vector<Object*> scene(const Json& doc, const std::string& file) {
    Scope& scope = newScope(file, "");
    std::vector<Object*> roots;
    if (!doc.is_object()) {
      report(scope, "", "", "expected an object with \"objects\": [...], got " + jsonSummary(doc));
      return roots;
    }
    // An unknown member is reported without stopping the load, whereas a missing "objects", or one
    // that is not an array, ends it with no roots.
    for (const auto& item : doc.items()) {
      if (item.key() != "objects") report(scope, "", item.key(), "unknown member (a scene file has \"objects\")");
    }
    auto objects = doc.find("objects");
    if (objects == doc.end()) {
      report(scope, "", "objects", "missing");
      return roots;
    }
    if (!objects->is_array()) {
      report(scope, "", "objects", "expected an array of object entries, got " + jsonSummary(*objects));
      return roots;
    }
    for (std::size_t i = 0; i < objects->size(); ++i) {
      // Until an entry's name is known, errors call it by its index, such as "objects[3]". An
      // entry that yields no object is left out of the roots and the next one is tried.
      if (Object* o = entry((*objects)[i], nullptr, scope, "", "objects[" + std::to_string(i) + "]")) roots.push_back(o);
    }
    return roots;
  }

  /// A template instance; `outer` is the file placing it (null for a spawn from code).
  Object* instance(std::string_view name, Transform* parent, Scope* outer, const std::string& placedPath) {
    const std::string key(name);
    // Blames the entry that placed the template. A spawn from code has no such entry, so the
    // template's own file is named through a temporary Scope, which report reads only during the
    // call.
    auto reportOuter = [&](const std::string& message) {
      if (outer) report(*outer, placedPath, "template", message);
      else report(Scope{library_.templatePath(name).string(), "", {}}, "", "", message);
    };
    // The stack holds templates still being built, so a match is a cycle: A placing B placing A
    // reports "A -> B -> A". Using one template twice side by side is allowed, because the first
    // use has been popped by then.
    if (std::find(instancing_.begin(), instancing_.end(), key) != instancing_.end()) {
      std::string chain;
      for (const std::string& t : instancing_) chain += t + " -> ";
      reportOuter("template '" + key + "' contains itself (" + chain + key + ")");
      return nullptr;
    }
    // Bounds a long chain of different templates, which the cycle check lets through: with 16
    // open, the seventeenth is refused.
    if (instancing_.size() >= kMaxTemplateNesting) {
      reportOuter("templates nest deeper than " + std::to_string(kMaxTemplateNesting));
      return nullptr;
    }
    // Asked before loading, to decide whom to blame: a file that exists but cannot be read or
    // parsed is reported against the template itself, a bad name or missing file against the entry
    // that placed it.
    const bool exists = library_.hasTemplate(name);
    FieldError problem;
    std::shared_ptr<const Json> doc = library_.templateJson(name, problem);
    const std::string placedAt = outer ? joinPlace(*outer, placedPath) : std::string();
    if (!doc) {
      if (exists) report(Scope{library_.templatePath(name).string(), placedAt, {}}, "", "", problem.text());
      else reportOuter(problem.text());
      return nullptr;
    }
    // The field queue holds bare pointers into this document, so a share of it is kept until the
    // Builder is gone, whatever happens to the library's cache entry.
    documents_.push_back(doc);
    Scope& scope = newScope(library_.templatePath(name).string(), placedAt);
    instancing_.push_back(key);
    // The empty parent path makes the copy's paths start at the template's root, although the
    // object itself hangs below `parent` in the world.
    Object* root = entry(*doc, parent, scope, "", "");
    instancing_.pop_back();
    return root;
  }

  // The second pass.
  void readFields() {
    // Queue order matters: a template's own fields were queued before the overrides of the file
    // placing it, so the override is written last and wins. With nested templates the outermost
    // file has the last word.
    for (std::size_t i = 0; i < pending_.size(); ++i) readComponentFields(pending_[i]);
  }

 private:
  Scope& newScope(std::string file, std::string placedAt) {
    scopes_.push_back(Scope{std::move(file), std::move(placedAt), {}});
    return scopes_.back();
  }

  static std::string joinPlace(const Scope& scope, const std::string& path) {
    return path.empty() ? scope.file : scope.file + ": " + path;
  }

  void report(const Scope& scope, std::string object, std::string field, std::string message) {
    LoadError e{scope.file, std::move(object), std::move(field), std::move(message), scope.placedAt};
    logError("{}", e.text());
    errors_.push_back(std::move(e));
  }

  template <class T>
  bool scalar(const Json& value, T& out, const Scope& scope, const std::string& path, const std::string& field) {
    // The type of `out` picks the reader, so a value that does not fit is reported here. Callers
    // that test the result then leave the object's setting as it was.
    if (auto error = readJson(value, &out, typeOf<T>())) {
      report(scope, path, field, error->message);
      return false;
    }
    return true;
  }

  Object* entry(const Json& j, Transform* parent, Scope& scope, const std::string& parentPath, const std::string& where) {
    if (!j.is_object()) {
      report(scope, joinPath(parentPath, where), "", "expected an object entry, got " + jsonSummary(j));
      return nullptr;
    }
    // The "template" member alone decides the kind of entry. One that also has "components" is
    // still a placement, and its "components" is reported as unknown.
    if (j.contains("template")) return placeInstance(j, parent, scope, parentPath, where);
    return object(j, parent, scope, parentPath, where);
  }

  Object* object(const Json& j, Transform* parent, Scope& scope, const std::string& parentPath, const std::string& where) {
    std::string name = "Object";
    // Read ahead of the other members, since their errors and the children's paths are built from
    // it. An entry without a name is called "Object".
    if (auto it = j.find("name"); it != j.end()) scalar(*it, name, scope, joinPath(parentPath, where), "name");
    const std::string path = joinPath(parentPath, name);
    Object& o = world_.createObject(name, parent);
    // Of siblings sharing a name, references reach the first, as World::findPath does.
    scope.objects.emplace(path, &o);
    bool active = true;
    for (const auto& item : j.items()) {
      const std::string& key = item.key();
      const Json& v = item.value();
      if (key == "name" || key == "children") continue;
      if (key == "tag") {
        std::string tag;
        if (scalar(v, tag, scope, path, key)) o.setTag(tag);
      } else if (key == "layer") {
        int layer = 0;
        if (scalar(v, layer, scope, path, key)) o.setLayer(layer);
      } else if (key == "active") {
        scalar(v, active, scope, path, key);
      } else if (key == "keepOnLoad") {
        bool keep = false;
        if (!scalar(v, keep, scope, path, key) || !keep) continue;
        // This tests the parent in the world, not the place in the file, so the root of a template
        // placed below another object is refused too.
        if (parent) report(scope, path, key, "only a root object can be kept across scene loads");
        else world_.keepOnLoad(o);
      } else if (key == "transform") {
        transform(o, v, scope, path);
      } else if (key == "components") {
        components(o, v, scope, path);
      } else {
        report(scope, path, key,
               "unknown member (an object has name, tag, layer, active, keepOnLoad, transform, components, children)");
      }
    }
    if (auto children = j.find("children"); children != j.end()) {
      if (!children->is_array()) {
        report(scope, path, "children", "expected an array of object entries, got " + jsonSummary(*children));
      } else {
        for (std::size_t i = 0; i < children->size(); ++i) {
          entry((*children)[i], &o.transform(), scope, path, "children[" + std::to_string(i) + "]");
        }
      }
    }
    // Held back until the components and children are attached, wherever "active" stands in the
    // JSON. A true or absent value makes no call.
    if (!active) o.setActive(false);
    return &o;
  }

  Object* placeInstance(const Json& j, Transform* parent, Scope& scope, const std::string& parentPath,
                        const std::string& where) {
    // The root's name is not known before the template is built, so errors about the entry itself
    // use its index, as in "Yard/children[2]".
    const std::string site = joinPath(parentPath, where);
    for (const auto& item : j.items()) {
      if (item.key() != "template" && item.key() != "overrides") {
        report(scope, site, item.key(), "unknown member (a template entry has template and overrides)");
      }
    }
    std::string name;
    if (!scalar(*j.find("template"), name, scope, site, "template")) return nullptr;
    // The copy is built completely in a Scope of its own; overrides then edit the finished tree.
    Object* root = instance(name, parent, &scope, site);
    if (!root) return nullptr;
    // Must come before addTree, which records paths from the current names: a "Crate" renamed
    // "Box" under "Yard" is then found as "Yard/Box". Errors in the overrides belong to the
    // placing file, hence `scope`.
    if (auto ov = j.find("overrides"); ov != j.end()) overrides(*root, *ov, scope, parentPath);
    // The rest of this file reaches the copy under the name it has here.
    addTree(scope, *root, joinPath(parentPath, root->name()));
    return root;
  }

  void addTree(Scope& scope, Object& o, const std::string& path) {
    // An existing key is kept, so the first of several siblings with one name is the one
    // references reach, as in object().
    scope.objects.emplace(path, &o);
    for (Transform* child : o.transform().children()) addTree(scope, child->object(), path + "/" + child->object().name());
  }

  void overrides(Object& target, const Json& ov, Scope& scope, const std::string& parentPath) {
    if (!ov.is_object()) {
      report(scope, joinPath(parentPath, target.name()), "overrides", "expected an object, got " + jsonSummary(ov));
      return;
    }
    // The rename goes first, wherever it stands in the JSON, so that the path made below, used for
    // errors, queued fields and child overrides, has the new name.
    if (auto name = ov.find("name"); name != ov.end()) {
      std::string renamed;
      if (scalar(*name, renamed, scope, joinPath(parentPath, target.name()), "overrides.name")) target.setName(renamed);
    }
    const std::string path = joinPath(parentPath, target.name());
    for (const auto& item : ov.items()) {
      const std::string& key = item.key();
      const Json& v = item.value();
      const std::string field = "overrides." + key;
      if (key == "name") continue;
      if (key == "tag") {
        std::string tag;
        if (scalar(v, tag, scope, path, field)) target.setTag(tag);
      } else if (key == "layer") {
        int layer = 0;
        if (scalar(v, layer, scope, path, field)) target.setLayer(layer);
      } else if (key == "active") {
        bool active = true;
        if (scalar(v, active, scope, path, field)) target.setActive(active);
      } else if (key == "transform") {
        transform(target, v, scope, path, field);
      } else if (key == "components") {
        componentOverrides(target, v, scope, path);
      } else if (key == "children") {
        childOverrides(target, v, scope, path);
      } else {
        report(scope, path, field, "unknown member (overrides have name, tag, layer, active, transform, components, children)");
      }
    }
  }

  void componentOverrides(Object& target, const Json& v, Scope& scope, const std::string& path) {
    if (!v.is_object()) {
      report(scope, path, "overrides.components", "expected an object of {\"Type\": {fields}}, got " + jsonSummary(v));
      return;
    }
    for (const auto& item : v.items()) {
      const std::string field = "overrides.components." + item.key();
      Component* c = library_.components().findOn(target, item.key());
      if (!c) {
        report(scope, path, field, "no " + item.key() + " component on this object to override");
      } else if (!item.value().is_object()) {
        report(scope, path, field, "expected an object of fields, got " + jsonSummary(item.value()));
      } else {
        // Waits for the second pass behind the template's own fields for this component. Fields
        // not named here keep the template's values. The queued Scope is the placing file's, so
        // references in an override are written as paths of that file.
        pending_.push_back({&scope, path, c, item.key(), &item.value()});
      }
    }
  }

  void childOverrides(Object& target, const Json& v, Scope& scope, const std::string& path) {
    if (!v.is_object()) {
      report(scope, path, "overrides.children", "expected an object of {\"Child/Path\": {overrides}}, got " + jsonSummary(v));
      return;
    }
    for (const auto& item : v.items()) {
      const std::string& relative = item.key();
      // An empty key is reported like an unknown path, without asking find.
      Transform* child = relative.empty() ? nullptr : target.transform().find(relative);
      if (!child) {
        report(scope, path, "overrides.children." + relative, "no child at this path in the template");
        continue;
      }
      const std::size_t slash = relative.rfind('/');
      // The recursive call appends the child's name itself, so it gets the path of the child's
      // parent: with `path` "Yard/Box" and the key "Lid/Handle" that is "Yard/Box/Lid". A key
      // without a slash names a direct child, whose parent is `path`.
      const std::string childParent = slash == std::string::npos ? path : path + "/" + relative.substr(0, slash);
      overrides(child->object(), item.value(), scope, childParent);
    }
  }

  void transform(Object& o, const Json& v, const Scope& scope, const std::string& path,
                 const std::string& field = "transform") {
    // Starts from the current placement, so members the JSON leaves out keep their values; for an
    // override these are the template's. The copy is applied only after the whole value has been
    // read, so an error leaves the transform untouched.
    TransformFields placement = TransformFields::of(o.transform());
    JsonOptions options;
    options.rejectUnknown = true;
    if (auto error = readJson(v, &placement, typeOf<TransformFields>(), options)) {
      report(scope, path, joinField(field, error->path), error->message);
      return;
    }
    placement.applyTo(o.transform());
  }

  void components(Object& o, const Json& list, Scope& scope, const std::string& path) {
    if (!list.is_array()) {
      report(scope, path, "components", "expected an array of {\"type\": ..., \"fields\": {...}}, got " + jsonSummary(list));
      return;
    }
    const ComponentRegistry& registry = library_.components();
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Json& c = list[i];
      const std::string where = "components[" + std::to_string(i) + "]";
      if (!c.is_object()) {
        report(scope, path, where, "expected {\"type\": ..., \"fields\": {...}}, got " + jsonSummary(c));
        continue;
      }
      for (const auto& item : c.items()) {
        if (item.key() != "type" && item.key() != "enabled" && item.key() != "fields") {
          report(scope, path, where + "." + item.key(), "unknown member (a component has type, enabled, fields)");
        }
      }
      auto type = c.find("type");
      if (type == c.end()) {
        report(scope, path, where, "missing \"type\"");
        continue;
      }
      std::string name;
      if (!scalar(*type, name, scope, path, where + ".type")) continue;
      // Creation comes before attachment, so an unknown type adds nothing to the object and costs
      // only this list entry.
      std::unique_ptr<Component> made = registry.create(name);
      if (!made) {
        const std::string guess = closest(name, registry.names());
        report(scope, path, where,
               "unknown component type '" + name + "'" + (guess.empty() ? " (not registered)" : " (did you mean '" + guess + "'?)"));
        continue;
      }
      // The object takes ownership here; the reference stays usable for the enabled flag and the
      // queue entry below.
      Component& component = o.addComponent(std::move(made));
      if (auto enabled = c.find("enabled"); enabled != c.end()) {
        bool on = true;
        if (scalar(*enabled, on, scope, path, where + ".enabled")) component.setEnabled(on);
      }
      if (auto fields = c.find("fields"); fields != c.end()) {
        if (!fields->is_object()) {
          report(scope, path, registry.indexedNameOf(component), "expected an object of fields, got " + jsonSummary(*fields));
        } else {
          // The name is asked for after the component was added, as it depends on the object's
          // other components. `&*fields` takes the address of the JSON value, not of the iterator,
          // which ends with this block.
          pending_.push_back({&scope, path, &component, registry.indexedNameOf(component), &*fields});
        }
      }
    }
  }

  void readComponentFields(const PendingFields& p) {
    // A component that has died since it was queued is passed over without an error.
    if (!p.component->alive()) return;
    const FieldList fields = FieldList::of(*p.component);
    // Built from the Scope queued with the fields, so a path is tried first in the file that wrote
    // it and then in the world.
    const FilePaths paths(*p.scope, world_, library_);
    JsonOptions options;
    options.paths = &paths;
    // Files are written by hand: a misspelt member is reported, not quietly dropped.
    options.rejectUnknown = true;
    // Members are read one by one, so an unknown or bad one costs only itself and the others still
    // reach the component.
    for (const auto& item : p.fields->items()) {
      const std::string field = p.type + "." + item.key();
      const FieldList::Entry* e = fields.find(item.key());
      if (!e) {
        report(*p.scope, p.object, field, "no such field (" + p.type + " has " + fields.names() + ")");
        continue;
      }
      if (auto error = readJson(item.value(), e->slot.value, *e->slot.type, options)) {
        report(*p.scope, p.object, joinField(field, error->path), error->message);
      }
    }
  }

  World& world_;
  AssetLibrary& library_;
  std::vector<LoadError>& errors_;
  // A deque, because push_back leaves references to its elements valid: queued fields and the
  // entry calls in progress hold Scopes while nested templates add more. A vector could move them.
  std::deque<Scope> scopes_;
  std::vector<std::shared_ptr<const Json>> documents_;
  std::vector<PendingFields> pending_;
  // Templates being built right now, outermost first; instance pushes and pops around the entry
  // call.
  std::vector<std::string> instancing_;
};

}  // namespace

std::vector<Object*> SceneLoader::loadScene(std::string_view name) {
  return loadSceneFile(library_.scenePath(name));
}

std::vector<Object*> SceneLoader::loadSceneFile(const std::filesystem::path& file) {
  // Declared ahead of the Builder because the queued fields point into it.
  Json doc;
  if (auto error = AssetLibrary::readFile(file, doc)) {
    LoadError e{file.string(), "", "", error->text(), ""};
    logError("{}", e.text());
    errors_.push_back(std::move(e));
    return {};
  }
  // The list may already hold errors from earlier loads, so the log line below counts only those
  // added since.
  const std::size_t before = errors_.size();
  // Opened before the first object is made and closed on return, so both passes run inside one
  // batch. A file that cannot be read or parsed returns above without opening one.
  World::Batch batch(world_);
  Builder builder(world_, library_, errors_);
  std::vector<Object*> roots = builder.scene(doc, file.string());
  builder.readFields();
  logInfo("loaded {}: {} root objects, {} problems", file.string(), roots.size(), errors_.size() - before);
  return roots;
}

// Works as loadSceneFile does, with `label` standing where the file path would in errors. Text
// that does not parse gives one error and no objects.
std::vector<Object*> SceneLoader::loadSceneText(std::string_view text, std::string_view label) {
  Json doc;
  if (auto error = parseJson(text, doc)) {
    LoadError e{std::string(label), "", "", error->text(), ""};
    logError("{}", e.text());
    errors_.push_back(std::move(e));
    return {};
  }
  World::Batch batch(world_);
  Builder builder(world_, library_, errors_);
  std::vector<Object*> roots = builder.scene(doc, std::string(label));
  builder.readFields();
  return roots;
}

Object* SceneLoader::loadTemplate(std::string_view name, Transform* parent) {
  World::Batch batch(world_);
  Builder builder(world_, library_, errors_);
  // No outer file: the copy's errors have no "placed at" part, and nothing is overridden. The
  // result is null when the template is missing, broken or not an object entry.
  Object* root = builder.instance(name, parent, nullptr, "");
  builder.readFields();
  return root;
}

}  // namespace engine
