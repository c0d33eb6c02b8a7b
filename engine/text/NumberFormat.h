#pragma once
// The number texts UI labels show.
//
// Patterns are digit placeholders: '0' always shows a digit, '#' only a significant one, and an
// optional '.' followed by decimal places: "0" (whole number), "00" (at least two digits, as in
// timers: "01 : 59"), "0.0", "0.00", "0.##". The value is rounded half away from zero at the last
// place shown (2.5 → "3", -2.5 → "-3"), and the rounding works on the value as its default text
// reads (12.45f shows as "12.45" and so rounds to "12.5", although the float is 12.4499998...),
// so a number never rounds differently from how it reads. A result that rounds to zero shows no
// sign ("0", never "-0").
//
// The default text of a float is the shortest one that reads back as the same float (120 →
// "120", 12.5 → "12.5", 0.1f → "0.1"); plain digits for magnitudes from 1e-4 up to below 1e15,
// and "1E-05" / "1E+15" style beyond, which game texts do not reach. Zero shows as "0" whatever its
// sign. NaN and infinities read "NaN", "Infinity", "-Infinity".

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class NumberFormat {
 public:
  /// Formats with a digit pattern; a pattern this class does not know logs a warning and gives
  /// the default text instead.
  static std::string format(float value, std::string_view pattern);
  static std::string format(double value, std::string_view pattern);
  static std::string format(int value, std::string_view pattern);
  static std::string format(std::int64_t value, std::string_view pattern);

  /// The default text of a number.
  static std::string text(float value);
  static std::string text(double value);
  static std::string text(int value);
  static std::string text(std::int64_t value);
};

}  // namespace engine
