// One frame drawn at 1280×720 (or --size) by the software renderer (SDL's, on a surface: the headless back
// end), timed frame by frame while the scene plays: the draw alone (collect, sort, tessellate, rasterise) and
// the whole frame (logic, physics and draw). Prints the median and 99th percentile of each run, then
// their median, minimum and maximum over the runs.
//   scene_draw_timing [--scene NAME] [--script FILE] [--autopilot] [--runs N] [--frames N]
#include "bench/BenchSupport.h"

int main(int argc, char** argv) {
  bench::Options options = bench::ParseOptions(
      argc, argv, "[--scene NAME] [--script FILE] [--autopilot] [--runs N (5)] [--frames N per run (600)]");
  const int runs = options.runs ? options.runs : 5;
  const long frames = options.frames ? options.frames : 600;
  std::printf("%s\n", bench::MachineLine().c_str());
  bench::Session session(options, true);
  engine::Renderer& renderer = *session.GetRenderer();
  std::vector<double> draw_median, draw_p99, frame_median, frame_p99;
  for (int run = 0; run < runs; ++run) {
    session.Start();
    session.Frame();
    renderer.DrawFrame();  // textures of the scene are made once, on its first frame
    std::vector<double> draw, whole;
    using Clock = std::chrono::steady_clock;
    for (long f = 0; f < frames; ++f) {
      const auto t0 = Clock::now();
      if (!session.Frame()) {
        session.Start();
        continue;
      }
      const auto t1 = Clock::now();
      renderer.DrawFrame();
      const auto t2 = Clock::now();
      draw.push_back(bench::Milliseconds(t2 - t1));
      whole.push_back(bench::Milliseconds(t2 - t0));
    }
    draw_median.push_back(bench::Percentile(draw, 0.5));
    draw_p99.push_back(bench::Percentile(draw, 0.99));
    frame_median.push_back(bench::Percentile(whole, 0.5));
    frame_p99.push_back(bench::Percentile(whole, 0.99));
    std::printf(
        "run %d: draw median %.3f ms, p99 %.3f ms; whole frame median %.3f ms, p99 %.3f ms (%zu frames)\n",
        run + 1, draw_median.back(), draw_p99.back(), frame_median.back(), frame_p99.back(), draw.size());
  }
  const std::string at = ", " + options.scene + ", " + std::to_string(options.width) + "x" +
                         std::to_string(options.height) + " software";
  bench::PrintSummary("draw, median frame" + at, draw_median, "ms");
  bench::PrintSummary("draw, 99th percentile frame" + at, draw_p99, "ms");
  bench::PrintSummary("whole frame drawn, median" + at, frame_median, "ms");
  bench::PrintSummary("whole frame drawn, 99th percentile" + at, frame_p99, "ms");
  std::printf("draw items: %zu, sprite textures made: %d, text rasterisations: %d\n",
              renderer.Collect().Items().size(), renderer.SpriteTexturesMade(),
              renderer.TextRasterisations());
  return 0;
}
