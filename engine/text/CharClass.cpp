/*
 * Sorts code points into the classes that line wrapping and glyph drawing ask about, using two
 * small punctuation tables and fixed ranges. The functions keep no state, and the break decision
 * combines the tables with the CJK ranges.
 */
#include "engine/text/CharClass.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

constexpr std::array<char32_t, 32> kNoBreakBefore{
    U'!', U')', U',', U'.', U':', U';', U'?', U']', U'}', U'%',
    U'\u00B0', U'\u2019', U'\u201D', U'\u2026', U'\u3001', U'\u3002', U'\u3009', U'\u300B', U'\u300D', U'\u300F',
    U'\u3011', U'\u3015', U'\u30FC', U'\uFF01', U'\uFF09', U'\uFF0C', U'\uFF0E', U'\uFF1A', U'\uFF1B', U'\uFF1F',
    U'\uFF3D', U'\uFF5D',
};

// Currency signs stand among the opening brackets so that a sign stays on the line of the amount
// after it.
constexpr std::array<char32_t, 17> kNoBreakAfter{
    U'(', U'[', U'{', U'\u2018', U'\u201C', U'\u3008', U'\u300A', U'\u300C', U'\u300E',
    U'\u3010', U'\u3014', U'\uFF08', U'\uFF3B', U'\uFF5B', U'$', U'\u00A3', U'\u00A5',
};

template <std::size_t N>
bool contains(const std::array<char32_t, N>& set, char32_t cp) {
  return std::find(set.begin(), set.end(), cp) != set.end();
}

}  // namespace

bool CharClass::isSpace(char32_t cp) {
  // 0x2007, the figure space, is left out of its range because it does not break; isBlank() adds
  // it back together with the other non-breaking spaces.
  return cp == U' ' || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A && cp != 0x2007) || cp == 0x205F ||
         cp == 0x3000;
}

bool CharClass::isBlank(char32_t cp) { return isSpace(cp) || cp == 0xA0 || cp == 0x2007 || cp == 0x202F; }

bool CharClass::isInvisible(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || (cp >= 0x200B && cp <= 0x200F) || cp == 0x2060 || cp == 0xFEFF;
}

bool CharClass::isCjk(char32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x2FFF) ||   // radicals
         (cp >= 0x3000 && cp <= 0x30FF) ||   // CJK punctuation, kana
         (cp >= 0x3100 && cp <= 0x31FF) ||   // bopomofo, kana extensions
         (cp >= 0x3400 && cp <= 0x4DBF) ||   // extension A
         (cp >= 0x4E00 && cp <= 0x9FFF) ||   // unified ideographs
         (cp >= 0xAC00 && cp <= 0xD7AF) ||   // Hangul syllables
         (cp >= 0xF900 && cp <= 0xFAFF) ||   // compatibility ideographs
         (cp >= 0xFF00 && cp <= 0xFF60) ||   // full-width forms
         (cp >= 0x20000 && cp <= 0x3FFFF);   // supplementary ideographs
}

bool CharClass::noBreakBefore(char32_t cp) { return contains(kNoBreakBefore, cp); }

bool CharClass::noBreakAfter(char32_t cp) { return contains(kNoBreakAfter, cp); }

// The punctuation tables win over the CJK rule: 中 followed by 。 gives false although both are CJK.
// Otherwise one CJK side is enough, so a|中 may break, while a|b may not and Latin words stay
// whole.
bool CharClass::canBreakBetween(char32_t left, char32_t right) {
  if (noBreakBefore(right) || noBreakAfter(left)) return false;
  return isCjk(left) || isCjk(right);
}

}  // namespace engine
