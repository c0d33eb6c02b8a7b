#pragma once
// UTF-8 decoding that never fails: text comes from scene files, settings and translations, so a bad
// byte must show up as a visible replacement character rather than stop the text or crash.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class Utf8 {
 public:
  static constexpr char32_t kReplacement = 0xFFFD;

  /// Decodes the code point starting at `pos` and moves `pos` past it. Overlong forms, surrogates,
  /// values above U+10FFFF, stray continuation bytes and truncated sequences each yield one
  /// U+FFFD and consume only the bytes that belonged to the broken sequence, so decoding resumes
  /// at the next byte that could start a character.
  /// @pre pos < text.size()
  static char32_t next(std::string_view text, std::size_t& pos);

  static std::u32string decode(std::string_view text);
  /// Encodes one code point; invalid code points (surrogates, above U+10FFFF) become U+FFFD.
  static void append(std::string& out, char32_t cp);
  static std::string encode(std::u32string_view text);
};

}  // namespace engine
