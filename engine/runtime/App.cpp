/*
 * Holds the host and the link opener as two process-wide pointers and passes quit, data-path and
 * link requests to them or to the current runtime. The host is not owned here, so it must be unset
 * before it is destroyed.
 */
#include "engine/runtime/App.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"

namespace engine::App {
namespace {

AppHost* host = nullptr;
LinkOpener link_opener = nullptr;

}  // namespace

AppHost* Host() {
  return host;
}

void SetHost(AppHost* new_host) {
  host = new_host;
}

void SetLinkOpener(LinkOpener opener) {
  link_opener = opener;
}

void Quit() {
  if (Runtime::HasCurrent()) Runtime::Current().RequestQuit();
}

std::string PersistentDataPath() {
  return Runtime::HasCurrent() ? Runtime::Current().Options().data_dir : std::string();
}

void OpenURL(const std::string& url) {
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
    Log::Warning("OpenURL: refused a link that is not http(s): " + url);
    return;
  }
  if (host && host->IsHeadless()) {
    Log::Info("OpenURL (headless, not opened): " + url);
    return;
  }
  if (!link_opener) {
    Log::Warning("OpenURL: this build opens no links: " + url);
    return;
  }
  if (link_opener(url)) Log::Info("OpenURL: " + url);
}

}  // namespace engine::App
