#include "engine/core/FloatText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

std::string Format(const char* format, int precision, float value) {
  char text[128];
  const int n = std::snprintf(text, sizeof text, format, precision, static_cast<double>(value));
  return std::string(text, static_cast<size_t>(n));
}

bool ReadsBack(const std::string& text, float value) {
  return std::strtof(text.c_str(), nullptr) == value;
}

// The grammar the parsers accept, which strtod widens with blanks, '+' and hexadecimal.
bool PlainNumber(std::string_view text) {
  if (text.empty()) return false;
  const char first = text[0] == '-' && text.size() > 1 ? text[1] : text[0];
  if (first == '+' || first == ' ' || first == '\t' || first == '\n' || first == '\v' || first == '\f' ||
      first == '\r')
    return false;
  return text.find_first_of("xXpP") == std::string_view::npos;
}

template <typename T, typename Parse>
bool ParseWith(std::string_view text, T& out, Parse parse) {
  if (!PlainNumber(text)) return false;
  const std::string copy(text);  // strtod needs a terminated string
  char* end = nullptr;
  errno = 0;
  const T value = parse(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return false;
  // A subnormal result is in range, though strtod reports it as ERANGE too.
  if (errno == ERANGE && (value == 0 || std::isinf(value))) return false;
  out = value;
  return true;
}

}  // namespace

std::string ShortestFloatText(float value) {
  const std::string fixed = FixedFloatText(value);
  if (!std::isfinite(value)) return fixed;
  // Nine significant digits always read back; the first precision that does is the shortest. Like
  // to_chars, the exponent form is taken only when it is shorter than the plain one.
  for (int precision = 0;; ++precision) {
    std::string scientific = Format("%.*e", precision, value);
    if (ReadsBack(scientific, value)) return scientific.size() < fixed.size() ? scientific : fixed;
  }
}

std::string FixedFloatText(float value) {
  // A whole number is written exactly: of all the texts that read back, that one is nearest the value.
  if (!std::isfinite(value) || std::trunc(value) == value) return Format("%.*f", 0, value);
  for (int decimals = 1;; ++decimals) {
    std::string text = Format("%.*f", decimals, value);
    if (ReadsBack(text, value)) return text;
  }
}

bool ParseFloat(std::string_view text, float& out) {
  return ParseWith(text, out, std::strtof);
}

bool ParseDouble(std::string_view text, double& out) {
  return ParseWith(text, out, std::strtod);
}

}  // namespace engine
