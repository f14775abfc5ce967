// Cost against the size of the level, the screen kept the same: a level (Level_5) and the same level
// tiled --copies times side by side (bench/TiledLevel.h), the ball in the first copy. For each, in one
// run and interleaved (a fresh headless application per level and run): the first load of the process
// and the reloads after it (parse, objects, hooks and art, as scene_load_timing counts them), the frame
// of logic and physics (autopilot play, not drawn) and the frame drawn at 1280×720 by the software
// renderer. Prints each figure's median, minimum and maximum over the runs, then the ratios: the tiled
// level's frames over the plain level's, and the tiled level's reload over its own first load.
//   scale_timing [--scene NAME (Level_5)] [--copies N (100)] [--runs N (5)] [--frames N per run (300)]
#include "bench/BenchSupport.h"

namespace {

struct Figures {
  double first_load = 0, reload = 0, logic = 0, draw = 0;
};

Figures Measure(const bench::Options& options, long frames, int reloads) {
  using Clock = std::chrono::steady_clock;
  bench::Session session(options, true);
  engine::Renderer& renderer = *session.GetRenderer();
  Figures out;
  out.first_load = bench::TimeLoad(session).Total();
  std::vector<double> times;
  for (int i = 0; i < reloads; ++i) times.push_back(bench::TimeLoad(session).Total());
  out.reload = bench::Percentile(times, 0.5);
  session.Start();
  for (int i = 0; i < 60 && session.Frame(); ++i) {
  }
  std::vector<double> logic, draw;
  for (long f = 0; f < frames; ++f) {
    const auto t0 = Clock::now();
    if (!session.Frame()) break;
    const auto t1 = Clock::now();
    renderer.DrawFrame();
    const auto t2 = Clock::now();
    logic.push_back(bench::Milliseconds(t1 - t0));
    draw.push_back(bench::Milliseconds(t2 - t1));
  }
  out.logic = bench::Percentile(logic, 0.5);
  out.draw = bench::Percentile(draw, 0.5);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  bench::Options options = bench::ParseOptions(argc, argv,
                                               "[--scene NAME (Level_5)] [--copies N (100)] [--runs N (5)] "
                                               "[--frames N per run (300)] [--autopilot is on]");
  // The options' default scene has no map to tile.
  if (options.scene == bench::Options{}.scene) options.scene = "Level_5";
  options.autopilot = true;
  const int copies = options.copies > 1 ? options.copies : 100;
  const int runs = options.runs ? options.runs : 5;
  const long frames = options.frames ? options.frames : 300;
  std::printf("%s\n", bench::MachineLine().c_str());
  std::vector<Figures> plain, tiled;
  for (int run = 0; run < runs; ++run) {
    options.copies = 1;
    plain.push_back(Measure(options, frames, 5));
    options.copies = copies;
    tiled.push_back(Measure(options, frames, 5));
  }
  auto column = [](const std::vector<Figures>& runs_of, double Figures::*figure) {
    std::vector<double> values;
    for (const Figures& f : runs_of) values.push_back(f.*figure);
    return values;
  };
  auto ratio = [](const std::vector<Figures>& top, double Figures::*a, const std::vector<Figures>& bottom,
                  double Figures::*b) {
    std::vector<double> values;
    for (size_t i = 0; i < top.size(); ++i) values.push_back(top[i].*a / bottom[i].*b);
    return values;
  };
  const std::string x1 = options.scene + " x1", xn = options.scene + " x" + std::to_string(copies);
  for (const auto& [name, runs_of] : {std::pair{x1, &plain}, std::pair{xn, &tiled}}) {
    bench::PrintSummary("first load, " + name, column(*runs_of, &Figures::first_load), "ms");
    bench::PrintSummary("reload, " + name, column(*runs_of, &Figures::reload), "ms");
    bench::PrintSummary("logic frame, " + name, column(*runs_of, &Figures::logic), "ms");
    bench::PrintSummary("drawn frame 1280x720, " + name, column(*runs_of, &Figures::draw), "ms");
  }
  bench::PrintSummary("drawn frame, " + xn + " / x1 (target <= 1.5)",
                      ratio(tiled, &Figures::draw, plain, &Figures::draw), "x", 2);
  bench::PrintSummary("logic frame, " + xn + " / x1 (target <= 3)",
                      ratio(tiled, &Figures::logic, plain, &Figures::logic), "x", 2);
  bench::PrintSummary("reload / first load, " + xn + " (target <= 1.0)",
                      ratio(tiled, &Figures::reload, tiled, &Figures::first_load), "x", 2);
  return 0;
}
