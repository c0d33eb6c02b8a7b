/*
 * Cuts tagged text into coloured runs in two passes. The first collects the colour tags readTag()
 * accepts and pairs each closing tag with the latest opening one still unpaired. The second walks
 * the paired tags with a stack of colours and hands the stretches between them to appendRun().
 * Whatever is refused or left unpaired is never cut out, which is how it ends up as visible text.
 * color() supplies the tag values and can be called on its own.
 */
#include "engine/text/RichText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>

namespace engine {
namespace {

constexpr std::string_view kClose = "</color>";

struct NamedColor {
  std::string_view name;
  std::uint32_t rgb;
};

// Searched front to back, so the order has no meaning. Alpha is not stored: named colours are
// opaque.
constexpr std::array kNames{
    NamedColor{"aqua", 0x00FFFF},    NamedColor{"black", 0x000000},     NamedColor{"blue", 0x0000FF},
    NamedColor{"brown", 0xA52A2A},   NamedColor{"cyan", 0x00FFFF},      NamedColor{"darkblue", 0x00008B},
    NamedColor{"fuchsia", 0xFF00FF}, NamedColor{"gray", 0x808080},      NamedColor{"green", 0x008000},
    NamedColor{"grey", 0x808080},    NamedColor{"lightblue", 0xADD8E6}, NamedColor{"lime", 0x00FF00},
    NamedColor{"magenta", 0xFF00FF}, NamedColor{"maroon", 0x800000},    NamedColor{"navy", 0x000080},
    NamedColor{"olive", 0x808000},   NamedColor{"orange", 0xFFA500},    NamedColor{"purple", 0x800080},
    NamedColor{"red", 0xFF0000},     NamedColor{"silver", 0xC0C0C0},    NamedColor{"teal", 0x008080},
    NamedColor{"white", 0xFFFFFF},   NamedColor{"yellow", 0xFFFF00},
};

bool equalsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The casts are needed because std::tolower is undefined for negative values, which
           // bytes of UTF-8 text can be where char is signed.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

glm::vec4 fromBytes(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
  return glm::vec4(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), static_cast<float>(a)) /
         255.0f;
}

/// A tag found in the text: where it sits and, for an opening tag, its colour.
struct Tag {
  // Byte range of the whole tag, angle brackets included; end is one past the '>'.
  std::size_t begin = 0;
  std::size_t end = 0;
  bool opening = false;
  glm::vec4 color{};
  // Set by parse() once the tag has a partner.
  bool matched = false;
};

/// Reads the colour tag starting at `pos` (which holds '<'), if it is one.
std::optional<Tag> readTag(std::string_view text, std::size_t pos) {
  if (text.size() - pos >= kClose.size() && equalsNoCase(text.substr(pos, kClose.size()), kClose))
    return Tag{pos, pos + kClose.size(), false};
  constexpr std::string_view kOpen = "<color=";
  if (text.size() - pos < kOpen.size() || !equalsNoCase(text.substr(pos, kOpen.size()), kOpen)) return std::nullopt;
  const std::size_t valueBegin = pos + kOpen.size();
  // Looking for either bracket stops an unfinished tag from swallowing the next one: in
  // "<color=red <color=blue>" the first is refused at the second '<', and the second is still
  // read.
  const std::size_t close = text.find_first_of("<>", valueBegin);
  if (close == std::string_view::npos || text[close] != '>') return std::nullopt;
  std::string_view value = text.substr(valueBegin, close - valueBegin);
  // The size check keeps a single quote character from serving as both the opening and the closing
  // one.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  const std::optional<glm::vec4> color = RichText::color(value);
  if (!color) return std::nullopt;
  return Tag{pos, close + 1, true, *color};
}

void appendRun(std::vector<TextRun>& runs, std::string_view text, const glm::vec4& color) {
  if (text.empty()) return;
  if (!runs.empty() && runs.back().color == color) {
    runs.back().text.append(text);
    return;
  }
  runs.push_back({std::string(text), color});
}

}  // namespace

std::optional<glm::vec4> RichText::color(std::string_view value) {
  if (!value.empty() && value.front() == '#') {
    const std::string_view hex = value.substr(1);
    // Allowing just these lengths also keeps hex[i + 1] in range below.
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    // Alpha starts at 255, so six digits give an opaque colour.
    std::array<std::uint32_t, 4> bytes{0, 0, 0, 255};
    for (std::size_t i = 0; i < hex.size(); i += 2) {
      const int hi = hexDigit(hex[i]);
      const int lo = hexDigit(hex[i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      bytes[i / 2] = static_cast<std::uint32_t>(hi * 16 + lo);
    }
    return fromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
  }
  for (const NamedColor& named : kNames) {
    if (equalsNoCase(value, named.name)) return fromBytes(named.rgb >> 16, (named.rgb >> 8) & 0xFF, named.rgb & 0xFF, 255);
  }
  return std::nullopt;
}

std::vector<TextRun> RichText::plain(std::string_view text, const glm::vec4& base) {
  std::vector<TextRun> runs;
  appendRun(runs, text, base);
  return runs;
}

std::vector<TextRun> RichText::parse(std::string_view text, const glm::vec4& base) {
  // Pair the tags first, so that a tag without a partner can be left in the text as written.
  std::vector<Tag> tags;
  // Indices into tags rather than pointers, because tags may reallocate as it grows.
  std::vector<std::size_t> open;
  for (std::size_t pos = text.find('<'); pos != std::string_view::npos; pos = text.find('<', pos)) {
    std::optional<Tag> tag = readTag(text, pos);
    if (!tag) {
      // Steps past the '<' alone, so a tag that starts inside the refused stretch is still found.
      ++pos;
      continue;
    }
    pos = tag->end;
    if (tag->opening) {
      open.push_back(tags.size());
    } else if (!open.empty()) {
      // The innermost opening tag gets the partner: in "<color=red>a<color=blue>b</color>" blue is
      // matched and the red tag stays as text.
      tags[open.back()].matched = true;
      // Must be set before the push_back below, which stores a copy.
      tag->matched = true;
      open.pop_back();
    }
    tags.push_back(*tag);
  }

  std::vector<TextRun> runs;
  // The base colour stays at the bottom: matched tags nest properly, so each pop removes a colour
  // pushed earlier.
  std::vector<glm::vec4> colors{base};
  std::size_t pos = 0;
  for (const Tag& tag : tags) {
    // pos is left alone here, so the next stretch appended includes this tag's own characters.
    if (!tag.matched) continue;
    appendRun(runs, text.substr(pos, tag.begin - pos), colors.back());
    if (tag.opening) {
      colors.push_back(tag.color);
    } else {
      colors.pop_back();
    }
    pos = tag.end;
  }
  // Text after the last matched tag, or the whole text when there is none; pos may equal the size,
  // which gives an empty stretch.
  appendRun(runs, text.substr(pos), colors.back());
  return runs;
}

}  // namespace engine
