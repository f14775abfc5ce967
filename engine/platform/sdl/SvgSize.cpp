/*
 * Reads the head of an SVG, isolates the root tag and accepts the size only if both attributes
 * parse.
 */
#include "engine/platform/sdl/SvgSize.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

bool DeclaredSvgSize(const std::string& file, int& width, int& height) {
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return false;
  char head[1024];
  const size_t n = std::fread(head, 1, sizeof head - 1, f);
  std::fclose(f);
  head[n] = 0;
  const char* root = std::strstr(head, "<svg");
  const char* end = root ? std::strchr(root, '>') : nullptr;
  if (!end) return false;
  const std::string tag(root, end);
  auto attribute = [&](const char* name, int& out) {
    // The leading space keeps stroke-width from matching width.
    const size_t at = tag.find(std::string(" ") + name + "=\"");
    if (at == std::string::npos) return false;
    const char* value = tag.c_str() + at + std::strlen(name) + 3;
    char* rest = nullptr;
    const double v = std::strtod(value, &rest);
    // Negating the range test makes NaN fail too; 64.5px rounds to 65, while 100% or 4em is
    // refused for its unit.
    if (rest == value || !(v >= 1 && v <= 16384) || !(*rest == '"' || std::strncmp(rest, "px\"", 3) == 0))
      return false;
    out = static_cast<int>(std::lround(v));
    return true;
  };
  // width may already be written when height fails.
  return attribute("width", width) && attribute("height", height);
}

}  // namespace engine
