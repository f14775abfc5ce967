// Loading a scene: reading and parsing its file (and a level's map), building its objects, running
// their creation hooks, and making its art (sprite textures and texts, which the first draw makes: art
// is the first draw's time less that of the draw after it, which has nothing left to make). The first
// load of a process is printed on its own (files and fonts come in cold); then the median, minimum and
// maximum of the loads after it.
//
// Then the load as a player meets it: from a running scene (--from, the menu by default) the scene is
// requested as a button would request it, and main-loop frames run paced at 60 Hz, each taking the
// wall time since the last as its step, as a window's loop does. Timed from the request: the first
// frame drawn of the new scene, and the frame whose fade-in from black has ended.
//   scene_load_timing [--scene NAME] [--from NAME] [--runs N]
#include <thread>

#include "bench/BenchSupport.h"
#include "src/ui/SceneTransitions.h"
#include "src/ui/UICache.h"

namespace {

using Clock = std::chrono::steady_clock;

struct FadedLoad {
  double first_frame_ms = 0;
  double fade_end_ms = 0;
  int frames = 0;  // drawn from the first frame of the new scene to the fade's end
};

FadedLoad TimeFadedLoad(bench::Session& session, const std::string& scene) {
  engine::Runtime& runtime = session.Runtime();
  engine::Renderer& renderer = *session.GetRenderer();
  const auto* fade = sparkroll::UICache::instance
                         ? sparkroll::UICache::instance->Owner().GetComponent<sparkroll::SceneTransitions>()
                         : nullptr;
  if (!fade) {
    std::fprintf(stderr, "the scene has no fade to time\n");
    std::exit(1);
  }
  const int loads = session.Loads();
  constexpr auto kTick = std::chrono::microseconds(16667);
  FadedLoad result;
  const auto request = Clock::now();
  auto last = request;
  runtime.RequestSceneLoad(scene);
  // Paced frames: a frame finished early waits for its tick, a late one (the load) takes its real time.
  for (float step = bench::Session::kFrameTime;; ++result.frames) {
    runtime.Frame(step);
    renderer.DrawFrame();
    std::this_thread::sleep_until(last + kTick);
    const auto now = Clock::now();
    step = static_cast<float>(bench::Seconds(now - last));
    last = now;
    if (session.Loads() == loads) {
      result.frames = -1;  // the new scene is not drawn yet
      continue;
    }
    const double since = bench::Milliseconds(now - request);
    if (result.frames == 0) result.first_frame_ms = since;
    if (fade->FadeAlpha() <= 0) {
      result.fade_end_ms = since;
      return result;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  bench::Options options = bench::ParseOptions(argc, argv, "[--scene NAME] [--from NAME] [--runs N (20)]");
  const int runs = options.runs ? options.runs : 20;
  const std::string& from = options.from;
  std::printf("%s\n", bench::MachineLine().c_str());
  bench::Session session(options, true);
  engine::Renderer& renderer = *session.GetRenderer();
  std::vector<double> build, art, total;
  for (int run = 0; run <= runs; ++run) {
    const bench::LoadTime load = bench::TimeLoad(session);
    if (run == 0) {
      std::printf("first load, %s: %.3f ms (objects %.3f ms, art %.3f ms)\n", options.scene.c_str(),
                  load.Total(), load.objects, load.art);
      continue;
    }
    build.push_back(load.objects);
    art.push_back(load.art);
    total.push_back(load.Total());
  }
  bench::PrintSummary("load after the first, " + options.scene, total, "ms");
  bench::PrintSummary("  of which parse and objects", build, "ms");
  bench::PrintSummary("  of which art", art, "ms");

  std::vector<double> first_frame, fade_end, frames;
  for (int run = 0; run < runs; ++run) {
    if (!session.Runtime().LoadSceneNow(from)) {
      std::fprintf(stderr, "cannot load the scene '%s'\n", from.c_str());
      return 1;
    }
    for (int frame = 0; frame < 30; ++frame) {
      session.Runtime().Frame(bench::Session::kFrameTime);
      renderer.DrawFrame();
    }
    const FadedLoad load = TimeFadedLoad(session, options.scene);
    first_frame.push_back(load.first_frame_ms);
    fade_end.push_back(load.fade_end_ms);
    frames.push_back(load.frames);
  }
  const std::string label = from + " to " + options.scene + " at 60 Hz, from the request";
  bench::PrintSummary(label + ": first frame of the new scene", first_frame, "ms");
  bench::PrintSummary(label + ": the fade's end", fade_end, "ms");
  bench::PrintSummary("  frames of the fade", frames, "frames", 0);
  return 0;
}
