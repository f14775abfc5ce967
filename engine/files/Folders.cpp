#include "engine/files/Folders.h"

#include <cstdlib>

namespace engine {
namespace {

// The value of `variable` when it is set and not empty, else null.
const char* Variable(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value ? value : nullptr;
}

// "$<variable>/<name>", or "~/<fallback>/<name>" without it, or "./<name>" without a home.
std::string FolderUnder(const char* variable, const char* fallback, std::string_view name) {
  std::string base = ".";
  if (const char* xdg = Variable(variable))
    base = xdg;
  else if (const char* home = Variable("HOME"))
    base = std::string(home) + "/" + fallback;
  return base + "/" + std::string(name);
}

}  // namespace

std::string DataFolder(std::string_view name) {
  return FolderUnder("XDG_DATA_HOME", ".local/share", name);
}

std::string ConfigFolder(std::string_view name) {
  return FolderUnder("XDG_CONFIG_HOME", ".config", name);
}

std::string CacheFolder(std::string_view name) {
  if (const char* xdg = Variable("XDG_CACHE_HOME")) return std::string(xdg) + "/" + std::string(name);
  if (const char* home = Variable("HOME")) return std::string(home) + "/.cache/" + std::string(name);
  return {};
}

}  // namespace engine
