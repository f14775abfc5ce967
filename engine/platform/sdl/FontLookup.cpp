#include "engine/platform/sdl/FontLookup.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {

std::string LocateFont() {
  std::error_code ec;
  if (const char* env = std::getenv("ENGINE_FONT"); env && *env) {
    if (std::filesystem::is_regular_file(env, ec)) return env;
    Log::Warning(std::string("ENGINE_FONT names no file ('") + env + "'): using the installed font");
  }
  for (const char* path :
       {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf", "/usr/local/share/fonts/DejaVuSans-Bold.ttf"})
    if (std::filesystem::is_regular_file(path, ec)) return path;
  return {};
}

}  // namespace engine
