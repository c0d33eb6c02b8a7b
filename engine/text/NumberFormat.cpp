/*
 * Formats numbers by working on decimal digit strings rather than binary arithmetic, so rounding
 * acts on the digits a reader would see. A value becomes a Decimal, a pattern becomes digit
 * counts, and apply() joins the two. Default texts of float and double go through shortest(),
 * which either calls apply() with a pattern made to fit or writes an exponent. NaN and infinities
 * must be answered by special() beforehand, because a Decimal cannot hold them. Integers share the
 * pattern path but get their default text from std::to_string.
 */
#include "engine/text/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "engine/core/FloatChars.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

/// An exact decimal: 0.digits × 10^point, digits without leading zeros (empty for zero).
struct Decimal {
  bool negative = false;
  std::string digits;
  // 12.5 is digits "125" with point 2, and 0.05 is digits "5" with point -1.
  int point = 0;
};

// Digit counts on either side of the decimal point: "0.##" gives minInt 1, minFrac 0, maxFrac 2.
struct Pattern {
  int minInt = 0;
  int minFrac = 0;
  int maxFrac = 0;
};

/// Reads the shortest round-trip digits of a float or double.
template <class T>
Decimal decimal(T value) {
  Decimal d;
  d.negative = std::signbit(value);
  char buf[64];
  // std::fabs keeps the type, so a float yields its own short digits and not those of the double
  // it would widen to.
  const auto [end, ec] = floatToCharsScientific(buf, buf + sizeof buf, std::fabs(value));
  const std::string_view text(buf, ec == std::errc() ? static_cast<std::size_t>(end - buf) : 0);
  const std::size_t e = text.find('e');
  if (e == std::string_view::npos) return d;
  for (char c : text.substr(0, e)) {
    if (c != '.') d.digits.push_back(c);
  }
  int exponent = 0;
  const char* expBegin = text.data() + e + 1;
  // std::from_chars accepts a minus sign but no leading plus.
  if (*expBegin == '+') ++expBegin;
  std::from_chars(expBegin, text.data() + text.size(), exponent);
  // Scientific form has one digit before the point and Decimal has none, hence the extra one:
  // 1.25e+01 becomes "125" with point 2.
  d.point = exponent + 1;
  if (d.digits == "0") d.digits.clear();
  return d;
}

Decimal decimal(std::int64_t value) {
  Decimal d;
  d.negative = value < 0;
  // Through unsigned so that the most negative value has a magnitude too.
  const std::uint64_t magnitude = d.negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  if (magnitude != 0) d.digits = std::to_string(magnitude);
  d.point = static_cast<int>(d.digits.size());
  return d;
}

// Accepts '0' and '#' around at most one '.'; a second dot lands in the fraction and is refused
// there. An empty pattern or a lone "." is refused too.
std::optional<Pattern> parsePattern(std::string_view pattern) {
  const std::size_t dot = pattern.find('.');
  const std::string_view whole = pattern.substr(0, dot);
  const std::string_view fraction = dot == std::string_view::npos ? std::string_view() : pattern.substr(dot + 1);
  if (whole.empty() && fraction.empty()) return std::nullopt;
  Pattern p;
  const std::size_t firstZero = whole.find('0');
  for (char c : whole) {
    if (c != '0' && c != '#') return std::nullopt;
  }
  // Counts from the first '0' to the end, so a '#' after a '0' also demands a digit: "#00" and
  // "0#" both give 2.
  if (firstZero != std::string_view::npos) p.minInt = static_cast<int>(whole.size() - firstZero);
  for (std::size_t i = 0; i < fraction.size(); ++i) {
    if (fraction[i] == '0') {
      // The last '0' wins, so "0.0#0" demands three decimals.
      p.minFrac = static_cast<int>(i) + 1;
    } else if (fraction[i] != '#') {
      return std::nullopt;
    }
  }
  p.maxFrac = static_cast<int>(fraction.size());
  return p;
}

/// Adds one unit in the last place of a digit string; returns whether it carried out of it.
bool increment(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return false;
    }
    *it = '0';
  }
  // Also reached for an empty string, which lets a carry pass straight through a side that has no
  // digits.
  return true;
}

// Splits the digits at the point, rounds to maxFrac, then trims or pads both sides to the
// pattern's minimum.
std::string apply(const Decimal& d, const Pattern& p) {
  const int n = static_cast<int>(d.digits.size());
  std::string whole;
  std::string fraction;
  if (d.point > 0) {
    whole = d.digits.substr(0, static_cast<std::size_t>(std::min(d.point, n)));
    // Zeros missing between the last digit and the point are restored: "12" with point 4 reads
    // 1200.
    if (d.point > n) whole.append(static_cast<std::size_t>(d.point - n), '0');
    if (d.point < n) fraction = d.digits.substr(static_cast<std::size_t>(d.point));
  } else {
    // The value is below 1, so zeros go between the point and the first digit: "5" with point -1
    // becomes fraction "05".
    fraction.assign(static_cast<std::size_t>(-d.point), '0');
    fraction += d.digits;
  }

  if (static_cast<int>(fraction.size()) > p.maxFrac) {
    // The digits are exactly what the number reads as, so a '5' here is a true half or more:
    // rounding the magnitude up is rounding half away from zero.
    const bool up = fraction[static_cast<std::size_t>(p.maxFrac)] >= '5';
    fraction.resize(static_cast<std::size_t>(p.maxFrac));
    // The carry runs from fraction into whole: 9.96 under "0.0" goes from "9" and "96" to "10" and
    // "0". With 0.5 under "0" both strings are empty, both calls carry, and the result is "1".
    if (up && increment(fraction) && increment(whole)) whole.insert(whole.begin(), '1');
  }
  while (static_cast<int>(fraction.size()) > p.minFrac && fraction.back() == '0') fraction.pop_back();
  if (static_cast<int>(fraction.size()) < p.minFrac) fraction.append(static_cast<std::size_t>(p.minFrac) - fraction.size(), '0');

  // Leading zeros are dropped before padding so that the pattern alone decides them: 7 under "00"
  // gives "07", 0.5 under "#.00" gives ".50".
  const std::size_t significant = whole.find_first_not_of('0');
  whole.erase(0, significant == std::string::npos ? whole.size() : significant);
  if (static_cast<int>(whole.size()) < p.minInt) whole.insert(0, static_cast<std::size_t>(p.minInt) - whole.size(), '0');

  // Tested after rounding, so -0.04 under "0.0" shows "0.0" without a sign.
  const bool zero = whole.find_first_not_of('0') == std::string::npos && fraction.find_first_not_of('0') == std::string::npos;
  std::string out = d.negative && !zero ? "-" : "";
  out += whole;
  if (!fraction.empty()) out += "." + fraction;
  return out;
}

std::optional<std::string> special(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  return std::nullopt;
}

std::string shortest(const Decimal& d) {
  if (d.digits.empty()) return "0";
  const int exponent = d.point - 1;
  // The exponent is that of scientific form: 0.0001 has -4 and still shows plain digits, 0.00001
  // has -5 and shows "1E-05".
  if (exponent > -5 && exponent < 15) {
    // maxFrac equals the decimals the value has, so nothing gets rounded here: 12.5 has three
    // digits and point 2, hence one decimal.
    return apply(d, Pattern{1, 0, std::max(0, static_cast<int>(d.digits.size()) - d.point)});
  }
  std::string out = d.negative ? "-" : "";
  out += d.digits.front();
  if (d.digits.size() > 1) out += "." + d.digits.substr(1);
  out += exponent < 0 ? "E-" : "E+";
  const std::string power = std::to_string(std::abs(exponent));
  if (power.size() < 2) out += '0';
  out += power;
  return out;
}

template <class T>
std::string formatNumber(T value, std::string_view pattern) {
  const std::optional<Pattern> p = parsePattern(pattern);
  if (!p) {
    logWarning("number format: unknown pattern \"{}\"; showing the number's default text", pattern);
    return NumberFormat::text(value);
  }
  // For std::int64_t the plain decimal() overload is chosen, as a non-template wins over an
  // equally good template.
  return apply(decimal(value), *p);
}

}  // namespace

std::string NumberFormat::format(float value, std::string_view pattern) {
  if (auto s = special(value)) return *s;
  return formatNumber(value, pattern);
}

std::string NumberFormat::format(double value, std::string_view pattern) {
  if (auto s = special(value)) return *s;
  return formatNumber(value, pattern);
}

std::string NumberFormat::format(int value, std::string_view pattern) {
  // The widening matters: a plain int would match the floating-point template of decimal() better
  // than the 64-bit overload.
  return formatNumber(static_cast<std::int64_t>(value), pattern);
}

std::string NumberFormat::format(std::int64_t value, std::string_view pattern) { return formatNumber(value, pattern); }

std::string NumberFormat::text(float value) {
  if (auto s = special(value)) return *s;
  return shortest(decimal(value));
}

std::string NumberFormat::text(double value) {
  if (auto s = special(value)) return *s;
  return shortest(decimal(value));
}

std::string NumberFormat::text(int value) { return std::to_string(value); }

std::string NumberFormat::text(std::int64_t value) { return std::to_string(value); }

}  // namespace engine
