#include "engine/platform/sdl/DesktopLinks.h"

#include <spawn.h>
#include <sys/wait.h>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {

bool OpenWithDesktop(const std::string& url) {
  pid_t pid = 0;
  char opener[] = "xdg-open";
  std::string link = url;
  char* args[] = {opener, link.data(), nullptr};
  if (posix_spawnp(&pid, opener, nullptr, nullptr, args, environ) != 0) {
    Log::Error("OpenURL: could not start xdg-open");
    return false;
  }
  waitpid(pid, nullptr, WNOHANG);
  return true;
}

}  // namespace engine
