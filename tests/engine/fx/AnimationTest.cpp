// The animator (states, normalised time, parameters, transitions, events) and the cutscene player
// (clip values over time, the stopped notification), on scenes built from files. The colour and text
// they write go to a test component registered as a tint, as SpriteRenderer, Image and Text are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/fx/Animator.h"
#include "engine/fx/Timeline.h"
#include "engine/fx/Tint.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Runs small scenes written as JSON text through the runtime and compares what the animator and
// the cutscene player leave on the objects. Start has to come first in a test: it creates the
// runtime, registers the two test components, then loads the scene that names them. After that a
// test finds its component by object name, drives it directly or lets time pass with Seconds or
// Frames, and reads the outcome from position, scale, tint, text, the bloom counter or the log.
// Time advances in steps of 1/60 s, so several tolerances are best read against one such step.
struct Tinted : Component {
  // Green and blue start at 0.5 so that multiplying can be told from overwriting: a key of [1, 1,
  // 1, 0.5] must leave g at 0.5, where a plain copy would make it 1.
  Color color{1, 0.5f, 0.5f, 1};
  std::string text = "before";
};

struct Bloomer : Component {
  int blooms = 0;
  void Bloom() { ++blooms; }
};

class AnimationTest : public testing_support::EngineFixture {
 protected:
  // Takes the scene's objects as JSON joined by commas, without the outer brackets. The types are
  // registered before the load because the scene refers to them by name, and a warning during the
  // load fails here, at its cause, rather than later as a puzzling animation result.
  void Start(const std::string& objects) {
    StartRuntime({{"S", R"({"objects": [)" + objects + "]}"}});
    rt().GetRegistry().Add<Tinted>("Tinted").Field("color", &Tinted::color).Field("text", &Tinted::text);
    rt().GetRegistry().Add<Bloomer>("Bloomer").Operation("Bloom", &Bloomer::Bloom);
    RegisterTint(rt().GetRegistry(), "Tinted",
                 {[](Component& c) -> Color& { return static_cast<Tinted&>(c).color; },
                  [](Component& c) { return &static_cast<Tinted&>(c).text; }});
    ASSERT_TRUE(rt().LoadSceneNow("S"));
    ASSERT_FALSE(Log::Contains("warning")) << Log::Lines().front();
  }
  // Adding 0.5 before the cast rounds to the nearest frame, so a product that lands a shade under
  // 12 in float still gives 12 frames. This holds for s of zero or more.
  void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
  Animator& Anim() { return *Find("flower")->GetComponent<Animator>(); }
};

// A looping pulse (scale 1 -> 2 -> 1 over 2 s, drifting up), a held closing (scale down, fading out)
// and an idle state that touches nothing. "idle" is the default though not the first state.
const char* kFlower = R"({"name": "flower", "position": [3, 4], "components": [
  {"type": "Tinted"}, {"type": "Bloomer"},
  {"type": "Animator", "default_state": "idle", "states": [
    {"name": "pulse", "length": 2, "loop": true, "keys": [
      {"time": 0, "scale": [1, 1, 1], "offset": [0, 0]}, {"time": 1, "scale": [2, 2, 1], "offset": [0, 1]},
      {"time": 2, "scale": [1, 1, 1], "offset": [0, 0]}]},
    {"name": "close", "length": 1, "keys": [
      {"time": 0, "scale": [1, 1, 1], "color": [1, 1, 1, 1]}, {"time": 1, "scale": [0.5, 0.5, 1], "color": [1, 1, 1, 0]}]},
    {"name": "idle", "length": 1, "loop": true}],
   "transitions": [{"from": "*", "to": "close", "parameter": "hidden", "value": true},
                   {"from": "close", "to": "idle", "parameter": "hidden", "value": false}],
   "events": [{"state": "pulse", "normalized_time": 0.25, "operation": "Bloom"},
              {"state": "close", "normalized_time": 1, "operation": "Wilt"}]}]})";

TEST_F(AnimationTest, PlayJumpsToANormalisedTimeOfALoopingOrHeldState) {
  Start(kFlower);
  EXPECT_EQ(Anim().CurrentState(), "idle");
  struct Case {
    const char* state;
    float normalized;
    // NormalizedTime may give back something other than what Play was given, hence the separate
    // `reported`: a held state asked for 3 reports 1.
    float scale, y, reported;
  };
  // The order of the rows matters. The "close" rows expect y = 5, which is the placed 4 plus the
  // offset of 1 that the "pulse" row at 7.5 loops (time 1 s within the loop) left behind.
  const Case cases[] = {
      {"pulse", 0.25f, 1.5f, 4.5f, 0.25f},  // half way up the first key pair
      {"pulse", 7.5f, 2, 5, 7.5f},          // a looping state takes any number of loops
      {"close", 0.5f, 0.75f, 5, 0.5f},      // "close" has no offset keys: the position is left as it was
      {"close", 3, 0.5f, 5, 1},             // a held state stops at its end
  };
  for (const auto& c : cases) {
    // No frame runs between Play and the checks, so Play has to pose the object itself.
    Anim().Play(c.state, c.normalized);
    EXPECT_EQ(Anim().CurrentState(), c.state);
    EXPECT_NEAR(Anim().NormalizedTime(), c.reported, 1e-5f) << c.state << " " << c.normalized;
    EXPECT_NEAR(Find("flower")->LocalScale().x, c.scale, 1e-5f) << c.state << " " << c.normalized;
    EXPECT_NEAR(Find("flower")->Position().y, c.y, 1e-5f) << c.state << " " << c.normalized;
  }
  Anim().Play("pulse", 0);
  // Half a second of a two-second state is normalised 0.25, which lies midway between the keys at
  // 0 s and 1 s: scale 1.5, the same pose as the first row reached by jumping.
  Seconds(0.5f);
  EXPECT_NEAR(Anim().NormalizedTime(), 0.25f, 1e-3f);
  EXPECT_NEAR(Find("flower")->LocalScale().x, 1.5f, 1e-3f);
  Time::SetScale(0);
  Seconds(1);
  EXPECT_NEAR(Anim().NormalizedTime(), 0.25f, 1e-3f) << "scaled time: nothing moves at a scale of 0";
}

TEST_F(AnimationTest, APoseIntervalPosesOnlyWhenTheClockPassesItsMultiplesTheSameFramesForAll) {
  // Two drifts at different speeds posed four times a second, and one posed every frame.
  auto drift = [](const char* name, float speed, float interval) {
    // The offset runs 4 units in 4 s, so x equals elapsed seconds times speed. Over the two
    // seconds tested the fastest drift reaches 3.4, short of the loop's end, so no wrap disturbs
    // the comparison of positions.
    return std::string(R"({"name": ")") + name + R"(", "components": [{"type": "Animator", "speed": )" +
           std::to_string(speed) + R"(, "pose_interval": )" + std::to_string(interval) + R"(, "states": [
      {"name": "drift", "length": 4, "loop": true, "keys": [{"time": 0, "offset": [0, 0]}, {"time": 4, "offset": [4, 0]}]}]}]})";
  };
  Start(drift("slow", 1, 0.25f) + "," + drift("fast", 1.7f, 0.25f) + "," + drift("smooth", 1, 0));
  std::vector<int64_t> slow_moves, fast_moves;
  int smooth_moves = 0;
  // Read before the first frame, so that the pose made on that frame counts as a move.
  float slow_x = Find("slow")->Position().x, fast_x = Find("fast")->Position().x;
  float smooth_x = Find("smooth")->Position().x;
  for (int frame = 0; frame < 120; ++frame) {
    Frames(1);
    if (Find("slow")->Position().x != slow_x) slow_moves.push_back(Time::FrameCount());
    if (Find("fast")->Position().x != fast_x) fast_moves.push_back(Time::FrameCount());
    smooth_moves += Find("smooth")->Position().x != smooth_x;
    slow_x = Find("slow")->Position().x, fast_x = Find("fast")->Position().x;
    smooth_x = Find("smooth")->Position().x;
  }
  EXPECT_EQ(smooth_moves, 120);
  // One pose on the first frame plus one at each multiple of 0.25 s up to 2 s: 1 + 8 = 9.
  EXPECT_EQ(slow_moves.size(), 9u) << "posed at the first frame, then two seconds at four poses a second";
  // Comparing the frame numbers, not just the counts, catches animators that pose equally often
  // but out of step with each other.
  EXPECT_EQ(slow_moves, fast_moves) << "animators with one interval change on the same frames";
  // The last pose falls at the two-second mark, so x shows the full elapsed time. The tolerances
  // are just over one frame of drift: 1/60 = 0.017 for the slow one and 1.7/60 = 0.028 for the
  // fast one.
  EXPECT_NEAR(Find("slow")->Position().x, 2, 0.02f) << "the time runs on between poses";
  EXPECT_NEAR(Find("fast")->Position().x, 3.4f, 0.03f);
}

TEST_F(AnimationTest, ABoolParameterDrivesTransitionsAndColourKeysTintTheDrawing) {
  Start(kFlower);
  Frames(1);
  // The scene mentions "hidden" in its transitions but gives it no starting value; unset, it reads
  // as false.
  EXPECT_FALSE(Anim().GetBool("hidden"));
  Anim().SetBool("hidden", true);
  EXPECT_TRUE(Anim().GetBool("hidden"));
  Frames(1);
  EXPECT_EQ(Anim().CurrentState(), "close") << "from any state";
  Seconds(0.5f);
  // White keys with alpha falling from 1 to 0 over one second give a factor of 0.5 here. Times the
  // placed colour (1, 0.5, 0.5, 1) that is g 0.5 and a 0.5; replacing the colour would give g 1.
  const Color half = Find("flower")->GetComponent<Tinted>()->color;
  EXPECT_NEAR(half.a, 0.5f, 0.02f) << "colour keys multiply the colour the object was placed with";
  EXPECT_FLOAT_EQ(half.g, 0.5f);
  Seconds(1);
  EXPECT_EQ(Anim().CurrentState(), "close") << "the held state stays while the parameter holds";
  EXPECT_FLOAT_EQ(Find("flower")->GetComponent<Tinted>()->color.a, 0);
  Anim().SetBool("hidden", false);
  Frames(1);
  EXPECT_EQ(Anim().CurrentState(), "idle");
  // The scale is set after the change to "idle", and compared exactly below, so a single write by
  // the keyless state would show.
  Find("flower")->SetLocalScale({3, 3, 1});
  Seconds(0.5f);
  EXPECT_EQ(Find("flower")->LocalScale().x, 3) << "a state without keys leaves the object alone";
}

TEST_F(AnimationTest, EventsCallTheirOperationOncePerPassage) {
  Start(kFlower);
  const Bloomer& bloomer = *Find("flower")->GetComponent<Bloomer>();
  // Two seconds take "idle" through two loops, past 0.25 and 1 each time, without setting off the
  // events of the other states.
  Seconds(2);
  EXPECT_EQ(bloomer.blooms, 0) << "events belong to their state";
  Anim().Play("pulse");
  Seconds(4.25f);  // passes normalised 0.25, 1.25
  EXPECT_EQ(bloomer.blooms, 2);
  // The jump lands on the event's own time, so a test of "later than the start" would miss it.
  Anim().Play("pulse", 0.25f);
  Frames(1);
  EXPECT_EQ(bloomer.blooms, 3) << "an event exactly at the starting time fires";

  // Cleared so that the count below covers just the two plays of "close" that follow.
  Log::Clear();
  Anim().SetBool("hidden", true);  // or the transition back to "idle" leaves "close" at once
  Anim().Play("close");
  Seconds(3);
  // A second passage over the end of "close" raises the "Wilt" event again. No component registers
  // that operation, and the repeat must not add a second line to the log.
  Anim().Play("close");
  Seconds(2);
  int reports = 0;
  for (const auto& line : Log::Lines()) reports += line.find("Wilt") != std::string::npos;
  EXPECT_EQ(reports, 1) << "an event with no receiver is reported once";
}

// A cutscene of four seconds: a title appears, a camera glides, a card fades out and a caption changes.
const char* kCutscene = R"({"name": "title", "active": false},
  {"name": "camera", "position": [5, 5]},
  {"name": "card", "components": [{"type": "Tinted"}]},
  {"name": "director", "components": [{"type": "Timeline", "length": 4, "clips": [
    {"action": "show", "target": "title", "start": 0.5},
    {"action": "move", "target": "camera", "start": 1, "duration": 2, "from": [0, 0], "to": [10, 0]},
    {"action": "fade", "target": "card", "start": 0.5, "duration": 1, "from": 1, "to": 0},
    {"action": "text", "target": "card", "start": 1.5, "text": "THE END"},
    {"action": "hide", "target": "title", "start": 3.5}]}]})";

TEST_F(AnimationTest, CutsceneClipsTakeTheirValuesAtTheirTimes) {
  Start(kCutscene);
  Ref<SceneObject> title_ref(rt().SceneRoots()[0].get());  // Find sees active objects only
  const Tinted& card = *Find("card")->GetComponent<Tinted>();
  struct Step {
    float until;  // seconds since the first frame
    bool title_active;
    Vec2 camera;
    float alpha;
    const char* text;
  };
  // The fade starts at 0.5 s and lasts 1 s, so at 0.75 s alpha is 1 - 0.25 = 0.75. The camera
  // moves from 1 s to 3 s, so at 2 s it is halfway, x = 5. Before its clip starts it keeps its
  // placed (5, 5), and afterwards it stays at the clip's end.
  const Step steps[] = {
      {0.25f, false, {5, 5}, 1, "before"},   {0.75f, true, {5, 5}, 0.75f, "before"},
      {2, true, {5, 0}, 0, "THE END"},       {3.25f, true, {10, 0}, 0, "THE END"},
      {3.75f, false, {10, 0}, 0, "THE END"},
  };
  float now = 0;
  for (const auto& s : steps) {
    // Runs just the time since the previous step, so the steps must be listed in rising order of
    // `until`.
    Seconds(s.until - now);
    now = s.until;
    EXPECT_EQ(title_ref->ActiveSelf(), s.title_active) << "at " << now;
    // The camera travels 5 units a second, 0.083 a frame, so a move clip that is one frame early
    // or late fails at the 2 s step.
    EXPECT_NEAR(Find("camera")->Position().x, s.camera.x, 0.02f) << "at " << now;
    EXPECT_NEAR(Find("camera")->Position().y, s.camera.y, 0.02f) << "at " << now;
    EXPECT_NEAR(card.color.a, s.alpha, 0.02f) << "at " << now;
    EXPECT_EQ(card.text, s.text) << "at " << now;
  }
}

TEST_F(AnimationTest, StoppedFiresOnceWhenTheCutsceneEndsAndOnceWhenStopped) {
  Start(kCutscene);
  Timeline& director = *Find("director")->GetComponent<Timeline>();
  int stops = 0;
  director.Stopped().Connect([&stops](Timeline&) { ++stops; });
  // This frame and the next 234 come to 3.92 s, just short of the four-second end; the 12 frames
  // after them reach 4.12 s and cross it.
  Frames(1);
  ASSERT_TRUE(director.IsPlaying()) << "play_on_awake";
  Seconds(3.9f);
  EXPECT_EQ(stops, 0);
  Seconds(0.2f);
  EXPECT_EQ(stops, 1);
  EXPECT_FALSE(director.IsPlaying());
  Seconds(1);
  director.Stop();
  EXPECT_EQ(stops, 1) << "a finished playback notifies no more";

  // The first playback ended with the title hidden. One second into this one the show clip at 0.5
  // s has run again and the hide clip at 3.5 s has not, which the last check relies on.
  director.Play();
  Seconds(1);
  director.Stop();
  director.Stop();
  EXPECT_EQ(stops, 2);
  Seconds(5);
  EXPECT_EQ(stops, 2) << "a stopped playback does not end again";
  EXPECT_TRUE(rt().SceneRoots()[0]->ActiveSelf()) << "the title's hide clip, after the stop, never ran";
}

TEST_F(AnimationTest, StructuredFieldsRoundTripThroughTheirCodecs) {
  Start(std::string(kFlower) + "," + kCutscene +
        R"(, {"name": "sparks", "components": [{"type": "ParticleSystem",
      "emission": {"rate_over_time": 2.5, "bursts": [{"time": 0.5, "count": 7}]}, "start_color": "#ff800080"}]})");
  for (const char* path : {"flower", "director", "sparks"}) {
    // The component under test is the last one listed on its object: Animator on "flower",
    // Timeline on "director", ParticleSystem on "sparks". Put a new component in front of it, not
    // after.
    const Component& original = *Find(path)->Components().back();
    const TypeInfo& type = original.Type();
    Component& copy = CreateObject(std::string("copy of ") + path).AddComponent(type);
    LoadContext ctx;
    for (const auto& root : rt().SceneRoots()) ctx.roots.push_back(root.get());
    for (const auto& field : type.fields) {
      // Writes a field, reads it into a fresh component and writes that again; comparing the two
      // JSON values needs no equality operator on the structured field types.
      const nlohmann::json written = field.write(original);
      EXPECT_TRUE(field.read(copy, written, ctx)) << type.name << "." << field.name << " " << written.dump();
      // The fix-ups run before the second write, so that whatever reading put off until then is
      // part of the comparison.
      ctx.RunFixups();
      EXPECT_EQ(field.write(copy), written) << type.name << "." << field.name;
    }
  }
  EXPECT_FALSE(Log::Contains("warning")) << Log::Lines().front();
}

}  // namespace
