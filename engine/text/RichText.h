#pragma once
// The colour tag of UI texts: `<color=NAME>…</color>`, `<color=#RRGGBB>` and `<color=#RRGGBBAA>`,
// nestable, the value optionally in double quotes, names and hex digits in any case. A text
// author's typo must stay visible, so anything that is not a well-formed, matched colour tag —
// other tags, unknown names, bad hex, an opening tag never closed, a closing tag never opened —
// is shown as the literal text it is.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

/// A stretch of text in one colour (RGBA, each 0..1).
struct TextRun {
  std::string text;
  glm::vec4 color{1, 1, 1, 1};

  bool operator==(const TextRun&) const = default;
};

class RichText {
 public:
  /// Splits tagged text into runs; text outside every tag has `base` colour. Adjacent runs of
  /// the same colour are merged and empty runs are left out.
  static std::vector<TextRun> parse(std::string_view text, const glm::vec4& base);
  /// The text as one run, tags and all, for texts that do not use rich text.
  static std::vector<TextRun> plain(std::string_view text, const glm::vec4& base);

  /// A colour tag's value: a name from the CSS basic set and its common extras (red, green
  /// (#008000), lime, blue, yellow, white, black, orange, grey/gray, cyan/aqua, magenta/fuchsia,
  /// brown, purple, silver, maroon, navy, olive, teal, darkblue, lightblue), or #RRGGBB / #RRGGBBAA.
  static std::optional<glm::vec4> color(std::string_view value);
};

}  // namespace engine
