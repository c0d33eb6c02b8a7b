#include "engine/core/FloatChars.h"

#include <version>

#if !defined(__cpp_lib_to_chars)
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#endif

namespace engine {

#if defined(__cpp_lib_to_chars)

std::from_chars_result floatFromChars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}
std::from_chars_result floatFromChars(const char* first, const char* last, float& value) {
  return std::from_chars(first, last, value);
}
std::to_chars_result floatToCharsScientific(char* first, char* last, double value) {
  return std::to_chars(first, last, value, std::chars_format::scientific);
}
std::to_chars_result floatToCharsScientific(char* first, char* last, float value) {
  return std::to_chars(first, last, value, std::chars_format::scientific);
}

#else

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool startsWithWord(const char* p, const char* last, const char* word) {
  for (; *word; ++p, ++word) {
    if (p == last || (*p | 0x20) != *word) return false;
  }
  return true;
}

// The end of the longest prefix from_chars would read: [-] then inf, infinity, nan, nan(chars),
// or digits with an optional point and an optional exponent. strtod reads more (blanks, '+',
// hex), so it only ever sees this prefix.
const char* scanNumber(const char* first, const char* last) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  if (startsWithWord(p, last, "infinity")) return p + 8;
  if (startsWithWord(p, last, "inf")) return p + 3;
  if (startsWithWord(p, last, "nan")) {
    p += 3;
    const char* q = p;
    if (q != last && *q == '(') {
      for (++q; q != last && (isDigit(*q) || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z') || *q == '_'); ++q) {
      }
      if (q != last && *q == ')') return q + 1;
    }
    return p;
  }
  const char* digits = p;
  while (p != last && isDigit(*p)) ++p;
  bool any = p != digits;
  if (p != last && *p == '.') {
    const char* fraction = ++p;
    while (p != last && isDigit(*p)) ++p;
    any = any || p != fraction;
  }
  if (!any) return first;
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* e = p + 1;
    if (e != last && (*e == '+' || *e == '-')) ++e;
    const char* expDigits = e;
    while (e != last && isDigit(*e)) ++e;
    if (e != expDigits) p = e;
  }
  return p;
}

template <class T>
std::from_chars_result parse(const char* first, const char* last, T& value) {
  const char* end = scanNumber(first, last);
  if (end == first) return {first, std::errc::invalid_argument};
  const std::string text(first, end);
  errno = 0;
  char* stop = nullptr;
  const T parsed = [&] {
    if constexpr (sizeof(T) == sizeof(float)) return std::strtof(text.c_str(), &stop);
    else return std::strtod(text.c_str(), &stop);
  }();
  // strtod reports both overflow and underflow as ERANGE; from_chars calls only a result that is
  // not representable out of range, and a denormal result is.
  if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {end, std::errc::result_out_of_range};
  value = parsed;
  return {end, std::errc()};
}

template <class T>
std::to_chars_result shortest(char* first, char* last, T value) {
  char text[64];
  int length = 0;
  if (!std::isfinite(value)) {
    length = std::snprintf(text, sizeof text, "%s%s", std::signbit(value) ? "-" : "", std::isnan(value) ? "nan" : "inf");
  } else {
    // The first precision whose correctly rounded text reads back exactly is the shortest, and of
    // the texts that short it is the nearest, which is what from_chars' shortest form is.
    for (int digits = 1; digits <= std::numeric_limits<T>::max_digits10; ++digits) {
      length = std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
      T back{};
      floatFromChars(text, text + length, back);
      if (back == value) break;
    }
  }
  if (length < 0 || length > last - first) return {last, std::errc::value_too_large};
  std::memcpy(first, text, static_cast<std::size_t>(length));
  return {first + length, std::errc()};
}

}  // namespace

std::from_chars_result floatFromChars(const char* first, const char* last, double& value) {
  return parse(first, last, value);
}
std::from_chars_result floatFromChars(const char* first, const char* last, float& value) {
  return parse(first, last, value);
}
std::to_chars_result floatToCharsScientific(char* first, char* last, double value) { return shortest(first, last, value); }
std::to_chars_result floatToCharsScientific(char* first, char* last, float value) { return shortest(first, last, value); }

#endif

}  // namespace engine
