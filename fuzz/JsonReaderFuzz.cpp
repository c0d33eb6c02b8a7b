// Arbitrary text into the JSON reader. Every input must end as a value or an error, never a
// crash; an error must leave the target exactly as it was; a value must write and read back to
// the same text.

#include "engine/reflect/Fields.h"
#include "engine/reflect/Json.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// On does not fit in a byte: cut to 8 bits, 300 would become 44.
enum class Mode : std::int16_t { Off, On = 300 };

struct Inner {
  glm::vec3 v{0};
  engine::Color c;
  std::map<std::string, int> m;
  void describe(engine::Fields& f) {
    f("v", v);
    f("c", c);
    f("m", m);
  }
  friend bool operator==(const Inner&, const Inner&) = default;
};

// Mixes scalars, vectors, nested lists, references and a described struct, so one input can reach
// many field kinds. A member missing from describe() would be compared but never read.
struct Target {
  bool b = false;
  int i = 0;
  std::uint8_t u = 0;
  std::int64_t big = 0;
  float f = 0;
  double d = 0;
  std::string s;
  Mode mode = Mode::Off;
  glm::vec2 v2{0};
  glm::vec4 v4{0};
  glm::quat q{1, 0, 0, 0};
  std::vector<Inner> list;
  std::array<float, 3> fixed{};
  std::vector<std::vector<int>> grid;
  engine::TemplateRef prefab;
  engine::AssetRef asset;
  engine::Ref<engine::Object> target;
  Inner inner;
  void describe(engine::Fields& f) {
    f("b", b);
    f("i", i);
    f("u", u);
    f("big", big);
    // The parameter f hides the member of the same name.
    f("f", this->f);
    f("d", d);
    f("s", s);
    f("mode", mode);
    f("v2", v2);
    f("v4", v4);
    f("q", q);
    f("list", list);
    f("fixed", fixed);
    f("grid", grid);
    f("prefab", prefab);
    f("asset", asset);
    f("target", target);
    f("inner", inner);
  }
  friend bool operator==(const Target&, const Target&) = default;
};

template <class T>
void check(std::string_view text, const engine::JsonOptions& options) {
  T value{};
  // A failed read is compared with this copy, which catches a target that was filled halfway
  // before the error.
  const T before = value;
  if (auto error = engine::fromJsonText(text, value, options)) {
    if (!(value == before)) std::abort();
    return;
  }
  // Written from the parsed value, not the input, so the spacing of the input does not matter. The
  // second read uses default options even when the first was strict.
  const std::string written = engine::toJsonText(value);
  T again{};
  if (engine::fromJsonText(written, again)) std::abort();
  if (engine::toJsonText(again) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::JsonOptions strict;
  strict.requireAll = true;
  strict.rejectUnknown = true;
  // The same text is tried as an object, leniently and strictly, then as a list of open length and
  // as an array of exactly two.
  check<Target>(text, {});
  check<Target>(text, strict);
  check<std::vector<Inner>>(text, {});
  check<std::array<Inner, 2>>(text, strict);
  return 0;
}
