// Pictures of the gallery scene as a tool user takes them: headless screenshots that repeat byte for
// byte, the script's `screenshot` line, the window front end on SDL's dummy driver, and the error of a
// windowed run without a display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/EngineFixture.h"

namespace {

// Holds both output streams in one string, in contrast to a run whose messages are checked per
// stream; status is -1 if the process did not exit normally.
struct Run {
  int status;
  std::string output;
};

// env is put in front of the program on the shell line, so it can be an assignment such as
// SDL_VIDEODRIVER=dummy or a whole "env -u NAME" command that removes variables. The log lives in
// a temporary directory of this call, so its text is read before the function returns.
Run Sparkroll(const std::string& env, const std::string& args) {
  testing_support::TempDir out;
  const std::string log = out.Str() + "/log.txt";
  const std::string cmd =
      env + " " + SPARKROLL_BIN + " --assets " + SPARKROLL_ASSETS_DIR + " " + args + " >" + log + " 2>&1";
  const int raw = std::system(cmd.c_str());
  std::ifstream in(log);
  std::stringstream ss;
  ss << in.rdbuf();
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ss.str()};
}

// A file that cannot be opened gives an empty string, which IsPng then rejects; callers need no
// separate check that the picture exists.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Compares the 8-byte PNG signature. The size floor of 1000 bytes keeps a bare header from passing
// as a picture.
bool IsPng(const std::string& bytes) {
  return bytes.size() > 1000 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0;
}

TEST(Screenshot, HeadlessGalleryPicturesRepeatByteForByte) {
  testing_support::TempDir dir;
  dir.Write("s.txt", "0.5 screenshot " + dir.Str() + "/early.png\n");
  // Both runs write the same early.png, so the second replaces the first; only the final pictures
  // go to separate files. At 1/60 s a frame, 90 frames end at 1.5 s, well after the script's
  // picture at 0.5 s.
  for (int i = 0; i < 2; ++i) {
    auto r = Sparkroll("", "--headless --data-dir " + dir.Str() + " --scene Gallery --frames 90 --script " +
                               dir.Str() + "/s.txt --screenshot " + dir.Str() + "/run" + std::to_string(i) +
                               ".png");
    ASSERT_EQ(r.status, 0) << r.output;
  }
  const std::string first = Bytes(dir.Str() + "/run0.png"), early = Bytes(dir.Str() + "/early.png");
  ASSERT_TRUE(IsPng(first));
  EXPECT_EQ(first, Bytes(dir.Str() + "/run1.png"));
  ASSERT_TRUE(IsPng(early)) << "the script's screenshot line wrote a picture";
  EXPECT_NE(early, first) << "the ball moved between 0.5 s and 1.5 s";
}

TEST(Screenshot, WindowedRunsDrawAndFailClearlyWithoutADisplay) {
  testing_support::TempDir dir;
  // SDL's dummy driver needs no display, so the window path can run and take its picture on a
  // machine without a screen.
  auto shown = Sparkroll(
      "SDL_VIDEODRIVER=dummy",
      "--data-dir " + dir.Str() + " --scene Gallery --frames 3 --screenshot " + dir.Str() + "/w.png");
  EXPECT_EQ(shown.status, 0) << shown.output;
  EXPECT_TRUE(IsPng(Bytes(dir.Str() + "/w.png"))) << shown.output;
  // Each line has to carry the game's prefix, so a message printed by a library fails the test.
  std::istringstream lines(shown.output);
  for (std::string line; std::getline(lines, line);)
    EXPECT_TRUE(line.starts_with("sparkroll: ")) << "a line not of the game's own: " << line;

  // With x11 forced and DISPLAY removed, opening the window itself fails. The message must also
  // point to --headless as the way out.
  auto blind = Sparkroll("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11",
                         "--data-dir " + dir.Str() + " --scene Gallery --frames 3");
  EXPECT_EQ(blind.status, 1);
  EXPECT_NE(blind.output.find("cannot open a window"), std::string::npos) << blind.output;
  EXPECT_NE(blind.output.find("--headless"), std::string::npos) << blind.output;
  // Left to pick a driver itself, SDL would try Wayland too, and libwayland would print its own line.
  auto unset = Sparkroll("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR",
                         "--data-dir " + dir.Str() + " --scene Gallery --frames 3");
  EXPECT_EQ(unset.status, 1);
  EXPECT_NE(unset.output.find("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)"), std::string::npos)
      << unset.output;
  EXPECT_EQ(unset.output.find("XDG_RUNTIME_DIR"), std::string::npos) << unset.output;

  // The missing directories are not created for the user: the run has to end with status 1 and
  // name the failed write.
  auto nowhere =
      Sparkroll("", "--headless --data-dir " + dir.Str() + " --scene Gallery --frames 1 --screenshot " +
                        dir.Str() + "/no/such/dir/x.png");
  EXPECT_EQ(nowhere.status, 1);
  EXPECT_NE(nowhere.output.find("screenshot: could not write"), std::string::npos) << nowhere.output;
}

}  // namespace
