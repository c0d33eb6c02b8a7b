/*
 * Converts between UTF-8 bytes and code points, substituting kReplacement for invalid input
 * instead of failing. decode drives next, which moves the byte position forward by at least one on
 * each call, so the loop ends whatever the bytes are. encode drives append, which writes one to
 * four bytes per code point. No state is kept between calls.
 */
#include "engine/text/Utf8.h"

#include <cassert>

namespace engine {
namespace {

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

char32_t Utf8::next(std::string_view text, std::size_t& pos) {
  assert(pos < text.size());
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }

  int length = 0;
  char32_t cp = 0;
  char32_t minimum = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    cp = lead & 0x1F;
    minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    cp = lead & 0x0F;
    minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    cp = lead & 0x07;
    minimum = 0x10000;
  } else {
    // A stray continuation byte, an overlong two-byte lead (C0, C1) or a lead beyond U+10FFFF.
    ++pos;
    return kReplacement;
  }

  std::size_t i = pos + 1;
  for (int k = 1; k < length; ++k, ++i) {
    if (i >= text.size() || !isContinuation(static_cast<unsigned char>(text[i]))) {
      // Truncated: the bytes so far are one broken character; the byte that interrupted it is
      // decoded on its own next time.
      pos = i;
      return kReplacement;
    }
    // Each continuation byte adds six low bits: E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
    cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
  }
  // The position moves before the value is checked, so a complete but invalid sequence is consumed
  // whole: E0 80 80 decodes to 0, below the three-byte minimum 0x800, and gives one replacement,
  // not three.
  pos = i;
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
  return cp;
}

std::u32string Utf8::decode(std::string_view text) {
  std::u32string out;
  // Every code point takes at least one byte, so the byte count is an upper bound and push_back
  // never reallocates.
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) out.push_back(next(text, pos));
  return out;
}

void Utf8::append(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string Utf8::encode(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t cp : text) append(out, cp);
  return out;
}

}  // namespace engine
