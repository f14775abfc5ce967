// Floats as text and back, the same in every build: the browser build's standard library has no
// floating-point to_chars/from_chars. The program never changes the C locale, so the C library's
// formatting and parsing use "C" conventions (a '.' for the decimal point).
#pragma once

#include <string>
#include <string_view>

namespace engine {

/// The shortest text that reads back as the same float, as to_chars writes it: "83.9", "1e+05", "90282311680"
/// (the plain form unless the exponent form is shorter).
std::string ShortestFloatText(float value);
/// The shortest text without an exponent that reads back as the same float: "12.5", "-3.25", "100000".
std::string FixedFloatText(float value);

/// Reads all of `text` as a number: an optional '-', decimal digits with an optional point and exponent,
/// or "inf"/"nan". No leading blanks, '+' or hexadecimal; false when anything is left over or the value is
/// out of the type's range.
bool ParseFloat(std::string_view text, float& out);
bool ParseDouble(std::string_view text, double& out);

}  // namespace engine
