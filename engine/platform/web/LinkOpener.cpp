// The page has no processes to start: the desktop's way of opening a link, handing it to the opener
// (xdg-open LINK) through posix_spawnp, becomes a new tab. Kept until Application::OpenURL calls
// web::OpenLink directly in the browser build.
#include <spawn.h>

#include <cerrno>
#include <cstring>

#include "engine/platform/web/WebPage.h"

extern "C" int posix_spawnp(pid_t* pid, const char* file, const posix_spawn_file_actions_t*,
                            const posix_spawnattr_t*, char* const argv[], char* const[]) {
  if (std::strcmp(file, "xdg-open") != 0 || !argv[0] || !argv[1]) return ENOSYS;
  engine::web::OpenLink(argv[1]);
  if (pid) *pid = 0;
  return 0;
}
