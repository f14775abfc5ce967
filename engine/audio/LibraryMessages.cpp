#include "engine/audio/LibraryMessages.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

void ToLog(void*, int, SDL_LogPriority priority, const char* message) {
  Log::Debug(std::string(priority >= SDL_LOG_PRIORITY_ERROR ? "SDL error: " : "SDL: ") + message);
}

// ALSA's handler type: snd_lib_error_handler_t of alsa/error.h.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt,
                                  ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler handler);

[[maybe_unused]] void AlsaToLog(const char* file, int line, const char* function, int, const char* fmt, ...) {
  char text[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  Log::Debug(std::string("ALSA ") + (file ? file : "?") + ":" + std::to_string(line) + " (" +
             (function ? function : "?") + "): " + text);
}

// ALSA is looked up at run time, as SDL itself loads it: no build dependency, and nothing to do on a
// machine without it. The library stays loaded, so SDL's own dlopen finds it with the handler set.
// The browser has no ALSA (and no dlopen).
void RouteAlsa() {
#ifndef __EMSCRIPTEN__
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!alsa) return;
  if (auto set = reinterpret_cast<AlsaSetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
    set(AlsaToLog);
#endif
}

}  // namespace

void RouteLibraryMessages() {
  static std::once_flag once;
  std::call_once(once, [] {
    SDL_LogSetOutputFunction(ToLog, nullptr);
    SDL_LogSetAllPriority(SDL_LOG_PRIORITY_WARN);
    RouteAlsa();
  });
}

}  // namespace engine
