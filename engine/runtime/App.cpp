#include "engine/runtime/App.h"

#include <spawn.h>
#include <sys/wait.h>

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"

extern char** environ;

namespace engine::App {
namespace {

AppHost* host = nullptr;

}  // namespace

AppHost* Host() { return host; }

void SetHost(AppHost* new_host) { host = new_host; }

void Quit() {
  if (Runtime::HasCurrent()) Runtime::Current().RequestQuit();
}

std::string PersistentDataPath() { return Runtime::HasCurrent() ? Runtime::Current().Options().data_dir : std::string(); }

void OpenURL(const std::string& url) {
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
    Log::Warning("OpenURL: refused a link that is not http(s): " + url);
    return;
  }
  if (host && host->IsHeadless()) {
    Log::Info("OpenURL (headless, not opened): " + url);
    return;
  }
  // No shell: the link is one argument to the desktop's opener, whatever characters it holds.
  pid_t pid = 0;
  char opener[] = "xdg-open";
  std::string link = url;
  char* args[] = {opener, link.data(), nullptr};
  if (posix_spawnp(&pid, opener, nullptr, nullptr, args, environ) != 0) {
    Log::Error("OpenURL: could not start xdg-open");
    return;
  }
  Log::Info("OpenURL: " + url);
  waitpid(pid, nullptr, WNOHANG);
}

}  // namespace engine::App
