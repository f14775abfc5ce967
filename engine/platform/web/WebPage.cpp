#include "engine/platform/web/WebPage.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <chrono>
#include <utility>

#include "engine/platform/sdl/FrameSchedule.h"

namespace engine::web {
namespace {

std::function<void(bool)> storage_ready;
std::function<bool()> frame_callback;
std::function<int()> frame_rate;
FrameSchedule schedule;
PageEvents page_events;
std::function<void(std::string_view)> harness_command;
std::function<std::string()> harness_dump;
std::string last_dump;  // kept alive for the page to read after the call returns

// Every animation frame comes here; a rate below the display's leaves those between its slots alone
// (the canvas keeps the last frame drawn).
void RunOneFrame(void*) {
  using Clock = FrameSchedule::Clock;
  if (const int rate = frame_rate(); rate > 0) {
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    if (!schedule.TakeDisplayFrame(Clock::now(), period)) return;
  }
  if (!frame_callback()) emscripten_cancel_main_loop();
}

// The page-side functions are JavaScript, which clang-format would break as C++.
// clang-format off
// Mounts IDBFS over the folder and loads it; without storage, or when the load fails, the folder stays an
// in-memory one. Reports through engine_storage_ready.
EM_JS(void, JsMountStorage, (const char* folder_text), {
  const folder = UTF8ToString(folder_text);
  FS.mkdirTree(folder);
  if (Module.gameStorage === false) {
    Module._engine_storage_ready(0);
    return;
  }
  FS.mount(IDBFS, {}, folder);
  FS.syncfs(true, (error) => {
    if (error) console.warn('storage: the stored files could not be read:', error);
    Module.gameStorage = !error;
    Module._engine_storage_ready(error ? 0 : 1);
  });
});

// One sync at a time; a request during a sync is remembered and run when it ends.
EM_JS(void, JsSyncStorage, (), {
  if (!Module.gameStorage) return;
  const state = Module.gameStorageSync || (Module.gameStorageSync = {running: false, again: false});
  if (state.running) {
    state.again = true;
    return;
  }
  const run = () => {
    state.running = true;
    state.again = false;
    FS.syncfs(false, (error) => {
      // A file the game removed while the sync read it fails the sync: the next one stores the rest.
      if (error) console.warn('storage: the files could not be stored this time:', error.message || error);
      state.running = false;
      if (state.again || (error && !state.retried)) {
        state.retried = !!error;
        run();
      } else {
        state.retried = false;
      }
    });
  };
  run();
});

EM_JS(void, JsOpenLink, (const char* url_text), {
  window.open(UTF8ToString(url_text), '_blank', 'noopener');
});

EM_JS(void, JsInstallPage, (), {
  document.addEventListener('visibilitychange', () => Module._engine_page_focus(document.hidden ? 0 : 1));
  window.addEventListener('pagehide', () => Module._engine_page_quit());
});

EM_JS(void, JsInstallHarness, (const char* name_text), {
  window[UTF8ToString(name_text)] = {
    command: (line) => Module.ccall('engine_command', null, ['string'], [line]),
    dumpTree: () => JSON.parse(Module.ccall('engine_dump_tree', 'string', [], [])),
  };
});
// clang-format on

}  // namespace

void MountStorage(const std::string& folder, std::function<void(bool kept)> ready) {
  storage_ready = std::move(ready);
  JsMountStorage(folder.c_str());
}

void SyncStorage() {
  JsSyncStorage();
}

void RunFrames(std::function<bool()> frame, std::function<int()> rate) {
  frame_callback = std::move(frame);
  frame_rate = std::move(rate);
  // Frame rate 0: the browser's animation frames pace the loop. The call returns, and so must its caller
  // (to the browser), with what the frames use kept alive.
  emscripten_set_main_loop_arg(RunOneFrame, nullptr, 0, false);
}

void OpenLink(const std::string& url) {
  JsOpenLink(url.c_str());
}

void InstallPage(PageEvents events) {
  page_events = std::move(events);
  JsInstallPage();
}

void SetHarness(const std::string& name, std::function<void(std::string_view line)> command,
                std::function<std::string()> dump_tree) {
  harness_command = std::move(command);
  harness_dump = std::move(dump_tree);
  JsInstallHarness(name.c_str());
}

}  // namespace engine::web

// Called from the page's script.
extern "C" {

EMSCRIPTEN_KEEPALIVE void engine_storage_ready(int kept) {
  if (engine::web::storage_ready) engine::web::storage_ready(kept != 0);
}

EMSCRIPTEN_KEEPALIVE void engine_page_focus(int focused) {
  if (engine::web::page_events.focus) engine::web::page_events.focus(focused != 0);
}

EMSCRIPTEN_KEEPALIVE void engine_page_quit() {
  if (engine::web::page_events.quit) engine::web::page_events.quit();
}

EMSCRIPTEN_KEEPALIVE void engine_command(const char* line) {
  if (engine::web::harness_command) engine::web::harness_command(line);
}

EMSCRIPTEN_KEEPALIVE const char* engine_dump_tree() {
  engine::web::last_dump = engine::web::harness_dump ? engine::web::harness_dump() : "null";
  return engine::web::last_dump.c_str();
}

}  // extern "C"
