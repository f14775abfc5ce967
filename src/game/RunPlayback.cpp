/*
 * Replays a recorded run by standing in for the clock and the player's input. Start installs the
 * input driver, the scene listener and the frame feed; the level's load then marks the playback as
 * started, and from there Feed supplies one recorded frame per call. It ends through Finished at
 * the win, through Feed when the frames run out, or through Stop when another scene loads. All of
 * it hangs on the single `playback` pointer, so Start must come before the level is loaded.
 */
#include "src/game/RunPlayback.h"

#include <cstdio>
#include <memory>

#include "engine/render/Camera.h"
#include "engine/runtime/App.h"
#include "engine/runtime/Runtime.h"
#include "src/ui/InLevelDisplay.h"

namespace sparkroll {
namespace {

struct Playback {
  RecordedRun run;
  bool quit_at_end = false;
  bool started = false;  // its level has loaded
  size_t next = 0;
  // The input driver holds pointers to axis and jump, so this object must stay at one address
  // until Stop clears the driver.
  float axis = 0;
  bool jump = false;
  engine::Signal<const engine::SceneInfo&>::Handle loaded = 0;
};

std::unique_ptr<Playback> playback;  // NOLINT: one playback per process

// Ends the playback, and the game with it when the playback was started to end it.
void EndPlayback() {
  // Copied first, because Stop frees the playback.
  const bool quit = playback->quit_at_end;
  RunPlayback::Stop();
  if (quit) engine::App::Quit();
}

float Feed(float clock_dt) {
  // Until the level has loaded, real time passes through and no recorded frame is used up.
  if (!playback || !playback->started) return clock_dt;
  Playback& p = *playback;
  if (p.next >= p.run.frames.size()) {
    std::printf("replay of %s: the recorded frames ran out before the finish\n", p.run.level.c_str());
    std::fflush(stdout);
    EndPlayback();
    return clock_dt;
  }
  const RunFrame& f = p.run.frames[p.next++];
  p.axis = f.axis;
  p.jump = f.jump;
  engine::Input& input = engine::Runtime::Current().GetInput();
  // Pointers land where they were on the recorded screen, scaled when this screen differs.
  const float sx = p.run.width > 0 ? static_cast<float>(engine::Screen::Width()) / p.run.width : 1;
  const float sy = p.run.height > 0 ? static_cast<float>(engine::Screen::Height()) / p.run.height : 1;
  for (engine::PointerEvent e : f.pointers) {
    // A press at x 640 on a 1280-wide recording lands at 960 on a 1920-wide screen.
    e.screen = {e.screen.x * sx, e.screen.y * sy};
    input.QueuePointer(e);
  }
  // The recorded frame time replaces the clock's, so the level advances by the same steps as when
  // it was recorded.
  return f.dt;
}

}  // namespace

void RunPlayback::Start(RecordedRun run, bool quit_at_end) {
  // Disconnects an earlier playback's listener and driver before its object is replaced.
  Stop();
  playback = std::make_unique<Playback>();
  playback->run = std::move(run);
  playback->quit_at_end = quit_at_end;
  engine::Runtime& runtime = engine::Runtime::Current();
  runtime.GetInput().SetDriver(&playback->axis, &playback->jump);
  playback->loaded = runtime.SceneLoaded().Connect([](const engine::SceneInfo& scene) {
    // The first load must be the run's own level. Any load after that ends the playback, even a
    // restart of the same level.
    if (!playback) return;
    if (playback->started || scene.name != playback->run.level)
      Stop();  // left the level: done
    else
      playback->started = true;
  });
  if (engine::AppHost* host = engine::App::Host()) host->SetFrameFeed(Feed);
}

bool RunPlayback::Active() {
  return playback != nullptr;
}

void RunPlayback::Finished(float finish_time, int32_t sparks) {
  if (!playback || !playback->started) return;
  std::printf("replay of %s: finished in %s with %d sparks (recorded: %s with %d sparks)\n",
              playback->run.level.c_str(), InLevelDisplay::TimerText(finish_time).c_str(), sparks,
              InLevelDisplay::TimerText(playback->run.finish_time).c_str(), playback->run.sparks);
  std::fflush(stdout);
  EndPlayback();
}

void RunPlayback::Stop() {
  if (!playback) return;
  if (engine::Runtime::HasCurrent()) {
    engine::Runtime& runtime = engine::Runtime::Current();
    // Cleared before the reset below, which frees the values the driver points to.
    runtime.GetInput().SetDriver(nullptr, nullptr);
    runtime.SceneLoaded().Disconnect(playback->loaded);
  }
  playback.reset();  // the feed stays in place and passes the clock through
}

}  // namespace sparkroll
