#pragma once
// The few character classes that text layout needs. Deliberately small tables rather than the
// full Unicode line-breaking algorithm: UI texts are short Chinese and Latin strings.

namespace engine {

class CharClass {
 public:
  /// Spacing characters that wrapping may break at (not line breaks or tabs).
  static bool isSpace(char32_t cp);
  /// Spacing characters without ink: the spaces above and the non-breaking ones.
  static bool isBlank(char32_t cp);
  /// Characters that take no room: controls (tab and line break included; layout handles those
  /// itself) and the zero-width formatting marks.
  static bool isInvisible(char32_t cp);
  /// Ideographs, kana, Hangul and CJK/full-width punctuation: written without spaces, so a line
  /// may break on either side of them.
  static bool isCjk(char32_t cp);
  /// Closing punctuation that must not begin a line (，。！？ ) 」 and the like).
  static bool noBreakBefore(char32_t cp);
  /// Opening brackets and quotes that must not end a line.
  static bool noBreakAfter(char32_t cp);
  /// Whether a line may break between two adjacent non-space characters.
  static bool canBreakBetween(char32_t left, char32_t right);
};

}  // namespace engine
