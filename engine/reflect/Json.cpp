/*
 * Converts described values to JSON and back. Writer recurses by kind and acts as the visitor for
 * describe(), while Reader recurses the same way but matches JSON members against a FieldList.
 * Reading fills clones and assigns them once everything has been read, so a failure leaves the
 * target as it was and reports the first problem with its path. The document functions put a
 * top-level array or list under "_list", so that the document is still an object. Parsing checks
 * the nesting depth of the text before it builds anything.
 */
#include "engine/reflect/Json.h"

#include "engine/core/FloatChars.h"
#include "engine/reflect/FieldList.h"
#include "engine/reflect/VectorMembers.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace engine {
namespace {

using detail::vectorMember;
using detail::vectorMembers;
using Members = detail::VectorMembers;

// Doubles below this round to a finite float; from it on they would overflow (and converting
// them is undefined behaviour).
const double kFloatLimit = static_cast<double>(std::numeric_limits<float>::max()) + std::ldexp(1.0, 103);

// The largest float is 2^128 - 2^104 and the limit lies half a step, 2^103, above it, so doubles
// just under the limit still round down to that float. NaN compares false and is refused as well.
bool fitsFloat(double d) { return std::fabs(d) < kFloatLimit; }

Json floatJson(float f) {
  // JSON has no infinity or NaN, so they become null. Reading that null back into a float fails,
  // because a number is expected there.
  if (!std::isfinite(f)) return nullptr;
  // The shortest text that reads back as the same float, held as the double nearest that text,
  // so the file says 0.1 rather than 0.10000000149011612.
  char text[32];
  const auto written = fmt::format_to_n(text, sizeof text, "{}", f);
  double d = f;
  floatFromChars(text, written.out, d);
  return d;
}

Json doubleJson(double d) {
  if (!std::isfinite(d)) return nullptr;
  return d;
}

}  // namespace

std::string jsonSummary(const Json& j) {
  switch (j.type()) {
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "an array";
    case Json::value_t::null: return "null";
    default: break;
  }
  // The replace handler turns invalid UTF-8 into a replacement character; the default one would
  // throw while an error message is being built.
  std::string s = j.dump(-1, ' ', false, Json::error_handler_t::replace);
  // Text of 41 bytes or more is cut to 37 and gets three dots, which makes 40.
  if (s.size() > 40) s = s.substr(0, 37) + "...";
  return s;
}

namespace {

std::string shown(const Json& j) { return jsonSummary(j); }

// Builds JSON recursively. For a record, write() points current_ at a new object and runs
// describe(), which calls field() for each member, and field() calls write() again for the value.
// Without RefPaths, object and component references come out as null.
class Writer : public Fields {
 public:
  explicit Writer(const RefPaths* paths) : paths_(paths) {}

  Json write(const void* constValue, const FieldType& type) {
    // Writing only reads, but describe() is one non-const function for every use.
    void* value = const_cast<void*>(constValue);
    switch (type.kind()) {
      case FieldKind::Bool: return *static_cast<const bool*>(value);
      case FieldKind::Int:
      case FieldKind::Enum: return type.getInt(value);
      case FieldKind::Float: return floatJson(*static_cast<const float*>(value));
      case FieldKind::Double: return doubleJson(*static_cast<const double*>(value));
      case FieldKind::String: return *static_cast<const std::string*>(value);
      case FieldKind::Vec2:
      case FieldKind::Vec3:
      case FieldKind::Vec4:
      case FieldKind::Quat:
      case FieldKind::Color: {
        Json out = Json::object();
        const Members m = vectorMembers(type.kind());
        for (int i = 0; i < m.count; ++i) out[m.names[i]] = floatJson(*vectorMember(value, type.kind(), i));
        return out;
      }
      case FieldKind::Record: {
        Json out = Json::object();
        // A field can be a record too and will move current_ to its own object. Restoring it
        // afterwards lets the outer record's remaining fields land in the outer object.
        Json* saved = current_;
        current_ = &out;
        type.describe(value, *this);
        current_ = saved;
        return out;
      }
      case FieldKind::Array:
      case FieldKind::List: {
        Json out = Json::array();
        const FieldType& element = *type.element();
        const std::size_t n = type.size(value);
        for (std::size_t i = 0; i < n; ++i) out.push_back(write(type.at(value, i), element));
        return out;
      }
      case FieldKind::Map: {
        Json out = Json::object();
        const FieldType& element = *type.element();
        // The key comes from the same map, so find() has a value to return.
        for (const std::string& key : type.keys(value)) out[key] = write(type.find(value, key), element);
        return out;
      }
      case FieldKind::ObjectRef: {
        const Object* target = static_cast<const Ref<Object>*>(value)->get();
        return pathJson(target && paths_ ? paths_->pathOf(*target) : std::string());
      }
      case FieldKind::ComponentRef: {
        const Component* target = type.component(value);
        return pathJson(target && paths_ ? paths_->pathOf(*target) : std::string());
      }
      case FieldKind::AssetRef: return pathJson(static_cast<const AssetRef*>(value)->path);
      case FieldKind::TemplateRef: return pathJson(static_cast<const TemplateRef*>(value)->name);
    }
    // Every kind returns above, so this serves only a value outside the enum.
    return nullptr;
  }

  void field(std::string_view name, void* value, const FieldType& type) override {
    (*current_)[std::string(name)] = write(value, type);
  }

 private:
  // An empty path stands for no target, and the reader turns the null back into an empty reference
  // or name.
  static Json pathJson(const std::string& path) { return path.empty() ? Json(nullptr) : Json(path); }

  const RefPaths* paths_;
  Json* current_ = nullptr;
};

// Recursive reader whose steps return false on failure and leave the reason in `error`. Part
// objects keep path_ in step with the descent, so fail() knows the place without being told. The
// options are held by reference and must outlive the reader.
class Reader {
 public:
  explicit Reader(const JsonOptions& options) : options_(options) {}

  std::optional<FieldError> error;

  /// Reads a value at the top: a record field by field into copies, anything else into one copy.
  bool readStaged(const Json& j, void* value, const FieldType& type) {
    // Staging field by field also serves records that cannot be cloned whole, such as components.
    if (type.kind() == FieldKind::Record) return readRecord(j, value, type, true);
    std::shared_ptr<void> copy = type.clone(value);
    if (!copy) return fail(type.name() + " cannot be read into (it cannot be copied)");
    // The copy starts from the current value, so omitted members can keep theirs: reading {"x":1}
    // over (5, 6, 7) gives (1, 6, 7) unless requireAll is set.
    if (!read(j, copy.get(), type)) return false;
    type.assign(value, copy.get());
    return true;
  }

  /// Reads a value in place (the caller already works on a copy).
  bool read(const Json& j, void* value, const FieldType& type) {
    switch (type.kind()) {
      case FieldKind::Bool:
        if (!j.is_boolean()) return fail("expected true or false, got " + shown(j));
        *static_cast<bool*>(value) = j.get<bool>();
        return true;
      case FieldKind::Int:
      case FieldKind::Enum: return readInt(j, value, type);
      case FieldKind::Float: {
        double d = 0;
        if (!number(j, d)) return false;
        if (!fitsFloat(d)) return fail("out of range for a float: " + shown(j));
        *static_cast<float*>(value) = static_cast<float>(d);
        return true;
      }
      case FieldKind::Double: return number(j, *static_cast<double*>(value));
      case FieldKind::String:
        if (!j.is_string()) return fail("expected a string, got " + shown(j));
        *static_cast<std::string*>(value) = j.get_ref<const std::string&>();
        return true;
      case FieldKind::Vec2:
      case FieldKind::Vec3:
      case FieldKind::Vec4:
      case FieldKind::Quat:
      case FieldKind::Color: return readMembers(j, value, type.kind());
      case FieldKind::Record: return readRecord(j, value, type, false);
      case FieldKind::Array:
      case FieldKind::List: return readSequence(j, value, type);
      case FieldKind::Map: return readMap(j, value, type);
      case FieldKind::ObjectRef: return readObjectRef(j, *static_cast<Ref<Object>*>(value));
      case FieldKind::ComponentRef: return readComponentRef(j, value, type);
      case FieldKind::AssetRef: return readName(j, static_cast<AssetRef*>(value)->path, true);
      case FieldKind::TemplateRef: return readName(j, static_cast<TemplateRef*>(value)->name, false);
    }
    return fail("unsupported field type " + type.name());
  }

  // Keeps the first error and returns false, so a caller can report and leave in one statement.
  bool fail(std::string message) {
    if (!error) error = FieldError{path_, std::move(message)};
    return false;
  }

  // Appends a member name or an index to the error path for as long as it lives.
  class Part {
   public:
    Part(Reader& r, std::string_view name) : r_(r), size_(r.path_.size()) {
      // Names after the first get a dot and indices do not: "points", 2 and "x" build
      // "points[2].x".
      if (!r.path_.empty()) r.path_ += '.';
      r.path_ += name;
    }
    Part(Reader& r, std::size_t index) : r_(r), size_(r.path_.size()) { r.path_ += fmt::format("[{}]", index); }
    // Cutting back to the saved length needs parts to end in reverse order of creation, as nested
    // scopes do. An error holds its own copy of the path by then.
    ~Part() { r_.path_.resize(size_); }
    Part(const Part&) = delete;
    Part& operator=(const Part&) = delete;

   private:
    Reader& r_;
    std::size_t size_;
  };

  // Sets a prefix for the error paths of a value that sits inside a wrapper; call it before
  // reading starts.
  void setPath(std::string path) { path_ = std::move(path); }

 private:
  bool number(const Json& j, double& out) {
    if (!j.is_number()) return fail("expected a number, got " + shown(j));
    out = j.get<double>();
    return true;
  }

  bool readInt(const Json& j, void* value, const FieldType& type) {
    std::int64_t v = 0;
    // Unsigned must be tested first: is_number_integer() is true for unsigned values too, and
    // fetching one above 2^63 - 1 as signed would wrap to a negative number.
    if (j.is_number_unsigned()) {
      const auto u = j.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return outOfRange(j, type);
      v = static_cast<std::int64_t>(u);
    } else if (j.is_number_integer()) {
      v = j.get<std::int64_t>();
    } else if (j.is_number_float()) {
      // Hand-written files say 3.0 for 3; anything with a fraction is a mistake.
      const double d = j.get<double>();
      // 3.0 equals its floor and passes, while 2.5 floors to 2 and is refused.
      if (std::floor(d) != d) return fail("expected an integer, got " + shown(j));
      // Both bounds, -2^63 and 2^63, are exact as doubles. The upper one is excluded because it is
      // one more than the largest 64-bit integer, and casting it would be undefined.
      if (d < -9223372036854775808.0 || d >= 9223372036854775808.0) return outOfRange(j, type);
      v = static_cast<std::int64_t>(d);
    } else {
      return fail("expected an integer, got " + shown(j));
    }
    // The checks above cover 64 bits; setInt() applies the field's own range. With a maxInt() of
    // 255, the value 300 gets this far and is refused here.
    if (!type.setInt(value, v)) return outOfRange(j, type);
    return true;
  }

  bool outOfRange(const Json& j, const FieldType& type) {
    return fail(fmt::format("{} is out of range for {} ({}..{})", shown(j), type.name(), type.minInt(), type.maxInt()));
  }

  bool readMembers(const Json& j, void* value, FieldKind kind) {
    const Members m = vectorMembers(kind);
    std::string names;
    for (int i = 0; i < m.count; ++i) names += std::string(i ? ", " : "") + m.names[i];
    if (!j.is_object()) return fail("expected an object with " + names + ", got " + shown(j));
    if (options_.rejectUnknown) {
      for (const auto& item : j.items()) {
        bool known = false;
        for (int i = 0; i < m.count; ++i) known = known || item.key() == m.names[i];
        if (!known) return fail("unknown member '" + item.key() + "' (expected " + names + ")");
      }
    }
    // Members are stored one by one, so a bad z leaves x and y already changed. That relies on
    // `value` being a copy that is dropped on failure.
    for (int i = 0; i < m.count; ++i) {
      Part part(*this, m.names[i]);
      auto it = j.find(m.names[i]);
      if (it == j.end()) {
        if (options_.requireAll) return fail("missing");
        continue;
      }
      double d = 0;
      if (!number(*it, d)) return false;
      if (!fitsFloat(d)) return fail("out of range for a float: " + shown(*it));
      *vectorMember(value, kind, i) = static_cast<float>(d);
    }
    return true;
  }

  // With `staged` set, each field is read into its own clone and all are assigned at the end.
  // Otherwise fields are read in place, because a caller further up already holds a copy.
  bool readRecord(const Json& j, void* value, const FieldType& type, bool staged) {
    if (!j.is_object()) return fail("expected an object (" + type.name() + "), got " + shown(j));
    const FieldList fields = FieldList::of(value, type);
    // Unknown members are refused before any field is read, and the message lists the names that
    // would have been accepted.
    if (options_.rejectUnknown) {
      for (const auto& item : j.items()) {
        if (!fields.find(item.key())) {
          return fail("unknown member '" + item.key() + "' (" + type.name() + " has " + fields.names() + ")");
        }
      }
    }
    std::vector<std::pair<const FieldList::Entry*, std::shared_ptr<void>>> copies;
    for (const FieldList::Entry& e : fields.entries()) {
      Part part(*this, e.name);
      auto it = j.find(e.name);
      if (it == j.end()) {
        // The part above has put the field's name in the path, so the text reads "speed: missing".
        if (options_.requireAll) return fail("missing");
        continue;
      }
      if (!staged) {
        if (!read(*it, e.slot.value, *e.slot.type)) return false;
        continue;
      }
      std::shared_ptr<void> copy = e.slot.type->clone(e.slot.value);
      if (!copy) return fail(e.slot.type->name() + " cannot be read into (it cannot be copied)");
      if (!read(*it, copy.get(), *e.slot.type)) return false;
      // The stored pointer refers to an entry of `fields`, so that list must stay unchanged until
      // the assignments below.
      copies.emplace_back(&e, std::move(copy));
    }
    // Reached once every field has been read, so a failure in the last one leaves the first
    // unchanged in the target.
    for (const auto& [e, copy] : copies) e->slot.type->assign(e->slot.value, copy.get());
    return true;
  }

  bool readSequence(const Json& j, void* value, const FieldType& type) {
    if (!j.is_array()) return fail("expected an array (" + type.name() + "), got " + shown(j));
    const FieldType& element = *type.element();
    if (type.kind() == FieldKind::Array) {
      // A fixed array cannot grow or shrink, so the count must match exactly. Its elements keep
      // their current values where a nested record omits members.
      if (j.size() != type.size(value)) {
        return fail(fmt::format("expected {} elements, got {}", type.size(value), j.size()));
      }
    } else {
      // A list read from text holds what the text says, each element starting from its default.
      type.resize(value, 0);
      // Resizing straight to this count would keep old elements, and their values would show
      // through wherever the JSON omits a member.
      type.resize(value, j.size());
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
      Part part(*this, i);
      if (!read(j[i], type.at(value, i), element)) return false;
    }
    return true;
  }

  bool readMap(const Json& j, void* value, const FieldType& type) {
    if (!j.is_object()) return fail("expected an object (" + type.name() + "), got " + shown(j));
    // Keys missing from the JSON disappear from the map, and insert() starts each value from its
    // default.
    type.clear(value);
    const FieldType& element = *type.element();
    for (const auto& item : j.items()) {
      Part part(*this, item.key());
      if (!read(item.value(), type.insert(value, item.key()), element)) return false;
    }
    return true;
  }

  // Null, or the text of a path; false (with the error set) for anything else.
  bool pathText(const Json& j, std::string& out, const char* form) {
    if (j.is_null()) {
      out.clear();
      return true;
    }
    if (!j.is_string()) return fail(std::string("expected ") + form + " or null, got " + shown(j));
    out = j.get_ref<const std::string&>();
    // An empty string means no reference, just like null, so it needs no RefPaths.
    if (out.empty()) return true;
    // Both callers use options_.paths unchecked for a non-empty path, and this test is what allows
    // it.
    if (!options_.paths) return fail("references cannot be resolved here (no reference context): " + shown(j));
    return true;
  }

  bool readObjectRef(const Json& j, Ref<Object>& ref) {
    std::string path;
    if (!pathText(j, path, "an object path")) return false;
    if (path.empty()) {
      ref.reset();
      return true;
    }
    Object* target = options_.paths->findObject(path);
    if (!target) return fail("no object at path '" + path + "'");
    ref.reset(target);
    return true;
  }

  bool readComponentRef(const Json& j, void* value, const FieldType& type) {
    std::string text;
    if (!pathText(j, text, "\"Object/Path:Type\"")) return false;
    if (text.empty()) return type.setComponent(value, nullptr);
    // Splitting at the last colon lets the object path hold colons: "A:B:Light" names the type
    // "Light" on the object "A:B".
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) {
      return fail("expected \"Object/Path:Type\", got " + shown(j));
    }
    const std::string objectPath = text.substr(0, colon);
    const std::string typeText = text.substr(colon + 1);
    Object* object = options_.paths->findObject(objectPath);
    if (!object) return fail("no object at path '" + objectPath + "'");
    Component* target = options_.paths->findComponent(*object, typeText);
    if (!target) return fail("no " + typeText + " component on '" + objectPath + "'");
    // The type text merely picks a component on the object; whether it fits this reference's class
    // is known to setComponent().
    if (!type.setComponent(value, target)) {
      return fail("'" + text + "' is a " + typeName(typeid(*target)) + ", which this " + type.name() + " cannot hold");
    }
    return true;
  }

  bool readName(const Json& j, std::string& out, bool asset) {
    if (j.is_null()) {
      out.clear();
      return true;
    }
    if (!j.is_string()) return fail(std::string("expected ") + (asset ? "an asset path" : "a template name") + " or null, got " + shown(j));
    const std::string& text = j.get_ref<const std::string&>();
    // Unlike references, names can be stored without a context; they are then taken unchecked. An
    // empty name is not checked either.
    if (!text.empty() && options_.paths) {
      auto problem = asset ? options_.paths->checkAsset(text) : options_.paths->checkTemplate(text);
      if (problem) return fail(*problem);
    }
    out = text;
    return true;
  }

  const JsonOptions& options_;
  std::string path_;
};

bool isSequence(const FieldType& type) { return type.kind() == FieldKind::Array || type.kind() == FieldKind::List; }

}  // namespace

Json writeJson(const void* value, const FieldType& type, const RefPaths* paths) {
  Writer writer(paths);
  return writer.write(value, type);
}

std::optional<FieldError> readJson(const Json& json, void* value, const FieldType& type, const JsonOptions& options) {
  Reader reader(options);
  if (!reader.readStaged(json, value, type)) return reader.error;
  return std::nullopt;
}

Json writeDocument(const void* value, const FieldType& type, const RefPaths* paths) {
  Json body = writeJson(value, type, paths);
  // Records and maps are already objects at the top and need no wrapper.
  if (!isSequence(type)) return body;
  Json out = Json::object();
  out["_list"] = std::move(body);
  return out;
}

std::optional<FieldError> readDocument(const Json& json, void* value, const FieldType& type,
                                       const JsonOptions& options) {
  if (!isSequence(type)) return readJson(json, value, type, options);
  // Other members beside "_list" are an error only under rejectUnknown; otherwise they are
  // ignored.
  const bool wrapped = json.is_object() && json.contains("_list") && (json.size() == 1 || !options.rejectUnknown);
  if (!wrapped) return FieldError{"", "expected {\"_list\": [...]} holding the " + type.name() + ", got " + shown(json)};
  Reader reader(options);
  // Errors then name the place in the document as a whole, such as "_list[2].x".
  reader.setPath("_list");
  if (!reader.readStaged(json["_list"], value, type)) return reader.error;
  return std::nullopt;
}

// Scans the bytes without parsing, counting open brackets outside strings. With a maxDepth of 2,
// "[[[" fails at byte 2, where the depth becomes 3.
std::optional<FieldError> checkJsonDepth(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // An escape covers one character, so an escaped quote does not end the string. Of two
      // backslashes in a row the second is the escaped one, and a quote after them does end it.
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) {
        return FieldError{"", fmt::format("nested deeper than {} levels (at byte {})", maxDepth, i)};
      }
    } else if (c == ']' || c == '}') {
      // Unbalanced closers are the parser's to report; only depth matters here.
      if (depth > 0) --depth;
    }
  }
  return std::nullopt;
}

std::optional<FieldError> parseJson(std::string_view text, Json& out) {
  if (auto error = checkJsonDepth(text)) return error;
  try {
    // `out` is assigned after parsing has succeeded, so a syntax error leaves it as it was.
    out = Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    // "[json.exception.parse_error.101] parse error at line 1, ..." without the library's tag.
    std::string message = e.what();
    // The tag ends at the first "] ", and the text after those two characters is kept. A message
    // that does not begin with the tag is passed on whole.
    if (const auto close = message.find("] "); message.starts_with("[json.exception") && close != std::string::npos) {
      message = message.substr(close + 2);
    }
    return FieldError{"", message};
  }
  return std::nullopt;
}

// Invalid UTF-8 in a string is written as a replacement character instead of throwing. A negative
// indent puts everything on one line.
std::string dumpJson(const Json& json, int indent) { return json.dump(indent, ' ', false, Json::error_handler_t::replace); }

}  // namespace engine
