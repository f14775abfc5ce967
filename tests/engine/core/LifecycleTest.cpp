// Hook order, deferred destruction, lookups, messages, persistence and scene loading, pinned with a
// component that records every hook it receives.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/runtime/SceneManager.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Hooks, operations and signal handlers append to this one list, so its order is the order in
// which things ran. It outlives each test: Start clears it, and tests clear it again right before
// the step whose effects they compare.
std::vector<std::string> events;

// Writes "label:hook" into events for the hooks it overrides. Only label, other and spawn are
// registered as fields, so those are what a scene file can set; received stays a plain member that
// Add alone changes. It has no OnLateFrame, so expected lists never show one for it.
class Recorder : public Component {
 public:
  std::string label;
  int received = 0;
  Ref<SceneObject> other;
  TemplateRef spawn;

  void Record(const std::string& hook) { events.push_back(label + ":" + hook); }
  void OnCreate() override {
    // Recorded before the spawn, so the spawned object's own hooks appear between this component's
    // create and enable entries.
    Record("create");
    if (spawn) Instantiate(spawn);
  }
  void OnEnable() override { Record("enable"); }
  void OnDisable() override { Record("disable"); }
  void OnFirstFrame() override { Record("first"); }
  void OnFrame() override { Record("frame"); }
  void OnPhysicsTick() override { Record("tick"); }
  void OnDestroy() override { Record("destroy"); }
  void OnFocusChange(bool focused) override { Record(focused ? "focus-gained" : "focus-lost"); }
  void OnQuit() override { Record("quit"); }
  // Counts without logging, which lets a test check delivery and argument value while events holds
  // only the entries it compares.
  void Add(int n) { received += n; }
  void PickNumber(int n) { Record("number " + std::to_string(n)); }
  void PickText(std::string text) { Record("text " + text); }

 private:
  // Private on purpose: the friend declaration below lets RegisterRecorder take its address, and
  // from then on a message reaches it through the registry.
  void Secret() { Record("secret"); }
  friend void RegisterRecorder(Registry&);
};

// The order of the two Pick lines matters. When no overload fits an argument, the error speaks for
// the one registered first, and a test expects that to be the text version.
void RegisterRecorder(Registry& r) {
  r.Add<Recorder>("Recorder")
      .Field("label", &Recorder::label)
      .Field("other", &Recorder::other)
      .Field("spawn", &Recorder::spawn)
      .Operation("Add", &Recorder::Add)
      .Operation("Secret", &Recorder::Secret)
      .Operation("Pick", &Recorder::PickText)
      .Operation("Pick", &Recorder::PickNumber);
}

// Builds the JSON of one Recorder. The extra text is pasted in after the label without any
// checking, so it must start with a comma: Rec("b", R"(, "other": "a/kid")") gives {"type":
// "Recorder", "label": "b", "other": "a/kid"}.
std::string Rec(const std::string& label, const std::string& extra = "") {
  return R"({"type": "Recorder", "label": ")" + label + "\"" + extra + "}";
}

// Keeps, in their order, the entries that end in the given text with something in front of it:
// with "disable" it returns "p:disable" and "c1:disable" but not "p:enable".
std::vector<std::string> Only(const std::string& hook) {
  std::vector<std::string> out;
  for (const auto& e : events)
    if (e.size() > hook.size() && e.compare(e.size() - hook.size(), hook.size(), hook) == 0) out.push_back(e);
  return out;
}

class LifecycleTest : public testing_support::EngineFixture {
 protected:
  // Puts the two scenes in a fixed order, A at build index 0 and B at 1. The Recorder type goes
  // into the registry of the runtime just started, so this has to come before any scene that uses
  // it is loaded; tests with further types register them after this call for the same reason.
  void Start(const std::string& scene_a, const std::string& scene_b = R"({"objects": []})") {
    events.clear();
    StartRuntime({{"A", scene_a}, {"B", scene_b}});
    RegisterRecorder(rt().GetRegistry());
  }
};

TEST_F(LifecycleTest, SceneLoadRunsCreationHooksDepthFirstThenNotifiesThenFirstFrames) {
  Start(R"({"objects": [
    {"name": "p", "components": [)" +
        Rec("p") + R"(], "children": [
      {"name": "c", "components": [)" +
        Rec("c1") + "," + Rec("c2") + R"(]}]},
    {"name": "q", "components": [)" +
        Rec("q") + R"(]},
    {"name": "off", "active": false, "components": [)" +
        Rec("off") + R"(]}]})");
  // Connected before the load so that its entry falls into the same list; it must come after every
  // enable hook and before the first first-frame hook.
  rt().SceneLoaded().Connect([](const SceneInfo& s) { events.push_back("loaded:" + s.name); });
  ASSERT_TRUE(rt().LoadSceneNow("A"));
  Frames(1);
  const std::vector<std::string> expected{"p:create",  "p:enable", "c1:create", "c1:enable", "c2:create",
                                          "c2:enable", "q:create", "q:enable",  "loaded:A",  "p:first",
                                          "c1:first",  "c2:first", "q:first"};
  // The frame goes on to log other hooks after the first-frame ones, so only the start of the list
  // is compared. The size check must be fatal, since the iterator range below would otherwise run
  // past the end.
  ASSERT_GE(events.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + expected.size()), expected);
  EXPECT_TRUE(Only("off:create").empty()) << "an inactive object is created when first activated";

  events.clear();
  // Switching off p reaches the components of its child too, parent first, and leaves q as the
  // only one still getting frames.
  Find("p")->SetActive(false);
  Frames(1);
  EXPECT_EQ(Only("disable"), (std::vector<std::string>{"p:disable", "c1:disable", "c2:disable"}));
  EXPECT_EQ(Only("frame"), (std::vector<std::string>{"q:frame"}));
}

TEST_F(LifecycleTest, InstantiateRunsHooksBeforeReturningAndFirstFrameNextFrame) {
  Start(R"({"objects": [{"name": "loader", "components": [)" + Rec("loader", R"(, "spawn": "thing")") +
        R"(]}]})");
  // The loader instantiates this template from its create hook, so the file has to exist before
  // the scene is loaded.
  WriteTemplate("thing", R"({"name": "thing", "components": [)" + Rec("t") + R"(], "children": [
      {"name": "inner", "components": [)" +
                             Rec("i") + R"(]}]})");
  ASSERT_TRUE(rt().LoadSceneNow("A"));
  // No frame has run yet. The whole spawned tree, parent then child, is created and enabled inside
  // the loader's create hook, which is why loader:enable comes last.
  EXPECT_EQ(events, (std::vector<std::string>{"loader:create", "t:create", "t:enable", "i:create", "i:enable",
                                              "loader:enable"}));
  Frames(1);
  // First frames follow the order of the enable hooks.
  EXPECT_EQ(Only("first"), (std::vector<std::string>{"t:first", "i:first", "loader:first"}));
  ASSERT_NE(Find("thing/inner"), nullptr);
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameAndReferencesTestFalse) {
  Start(R"({"objects": [{"name": "a", "components": [)" + Rec("a") + R"(], "children": [
                          {"name": "kid", "components": [)" +
        Rec("kid") + R"(]}]},
                        {"name": "b", "components": [)" +
        Rec("b", R"(, "other": "a/kid")") + R"(]}]})");
  ASSERT_TRUE(rt().LoadSceneNow("A"));
  Frames(1);
  auto* b = Find("b")->GetComponent<Recorder>();
  // These references are taken before the destruction because Find stops returning the object as
  // soon as Destroy is called. The second one watches a component on a child, which nobody
  // destroys directly.
  Ref<SceneObject> a(Find("a"));
  Ref<Recorder> kid_rec(Find("a/kid")->GetComponent<Recorder>());
  ASSERT_TRUE(b->other) << "object references in a scene file resolve by path";
  events.clear();
  Destroy(a.Get());
  EXPECT_TRUE(a) << "still alive until the end of the frame";
  EXPECT_EQ(Find("a"), nullptr) << "but no longer found";
  EXPECT_TRUE(events.empty());
  Frames(1);
  EXPECT_FALSE(a);
  EXPECT_FALSE(kid_rec);
  EXPECT_FALSE(b->other);
  // A reference to a destroyed object equals both a null pointer and a reference that was never
  // set, so callers need no separate test for the two cases.
  EXPECT_TRUE(b->other == nullptr);
  EXPECT_TRUE(b->other == Ref<SceneObject>());
  // Destroying an object takes its children along, and the parent's hook runs before the child's.
  EXPECT_EQ(Only("destroy"), (std::vector<std::string>{"a:destroy", "kid:destroy"}));
  EXPECT_TRUE(Only("a:frame").empty());
}

TEST_F(LifecycleTest, FindSeesActiveObjectsOnlyAndWalksPaths) {
  // The names m_worlds and world each occur twice, once nested under UI and once as a root, so the
  // queries show which of them wins. The nested ones come first in hierarchy order because UI is
  // the first root.
  Start(R"({"objects": [
    {"name": "UI", "children": [{"name": "panel", "children": [{"name": "m_worlds", "children": [{"name": "world"}]}]},
                                {"name": "hidden", "active": false, "children": [{"name": "deep"}]}]},
    {"name": "world", "tag": "Spark"},
    {"name": "m_worlds"}]})");
  ASSERT_TRUE(rt().LoadSceneNow("A"));
  struct Case {
    const char* query;
    const char* expected_path;  // nullptr: not found
  };
  const Case cases[] = {
      {"UI", "UI"},
      {"m_worlds/world", "UI/panel/m_worlds/world"},  // a path may start anywhere
      {"UI/panel/m_worlds", "UI/panel/m_worlds"},
      {"/m_worlds", "m_worlds"},  // a leading slash ties the first name to a root
      {"/panel/m_worlds", nullptr},
      {"world", "UI/panel/m_worlds/world"},  // hierarchy order: the first match wins
      {"hidden", nullptr},
      {"deep", nullptr},
      {"UI/hidden/deep", nullptr},
      {"nope", nullptr},
  };
  for (const auto& c : cases) {
    SceneObject* o = Find(c.query);
    // The text "(none)" stands for null on both sides, so a miss compares as a string and no
    // string is ever built from a null pointer.
    EXPECT_EQ(o ? o->Path() : std::string("(none)"), c.expected_path ? c.expected_path : "(none)") << c.query;
  }
  EXPECT_EQ(FindWithTag("Spark")->Path(), "world");
  ASSERT_NE(Find("UI")->FindChild("hidden/deep"), nullptr) << "a child lookup sees inactive objects";
}

TEST_F(LifecycleTest, BroadcastReachesDescendantsIncludingPrivateOperations) {
  Start(R"({"objects": [{"name": "GameManager", "components": [)" + Rec("gm") + R"(], "children": [
      {"name": "sub", "components": [)" +
        Rec("sub") + R"(]}, {"name": "off", "active": false, "components": [)" + Rec("off") + R"(]}]},
    {"name": "silent"}]})");
  ASSERT_TRUE(rt().LoadSceneNow("A"));
  events.clear();
  // True means that at least one component took the message. The inactive child also has a
  // Recorder but gets nothing, as the two-entry list for Secret shows.
  EXPECT_TRUE(Find("GameManager")->BroadcastMessage("Add", 3));
  EXPECT_EQ(Find("GameManager")->GetComponent<Recorder>()->received, 3);
  EXPECT_EQ(Find("GameManager/sub")->GetComponent<Recorder>()->received, 3);
  EXPECT_TRUE(Find("GameManager")->BroadcastMessage("Secret"));
  EXPECT_EQ(events, (std::vector<std::string>{"gm:secret", "sub:secret"}));

  // Cleared so that the count of exactly one line below covers this broadcast alone.
  Log::Clear();
  EXPECT_FALSE(Find("silent")->BroadcastMessage("Add", 1));
  EXPECT_EQ(Log::Lines().size(), 1u);
  EXPECT_TRUE(Log::Contains("error: BroadcastMessage Add has no receiver on 'silent'"));

  Log::Clear();
  // The count stays at the 3 left by the earlier broadcast: an argument of the wrong kind is
  // reported, not converted or dropped silently.
  Find("GameManager")->BroadcastMessage("Add", std::string("x"));
  EXPECT_EQ(Find("GameManager")->GetComponent<Recorder>()->received, 3)
      << "a wrong argument kind runs nothing";
  EXPECT_TRUE(Log::Contains("takes int, got string"));
}

TEST_F(LifecycleTest, OfOperationsSharingANameTheArgumentsKindChoosesOne) {
  Start(R"({"objects": [{"name": "GameManager", "components": [)" + Rec("gm") + R"(]}]})");
  ASSERT_TRUE(rt().LoadSceneNow("A"));
  events.clear();
  Log::Clear();
  Find("GameManager")->BroadcastMessage("Pick", 3);
  Find("GameManager")->BroadcastMessage("Pick", std::string("Level_3"));
  EXPECT_EQ(events, (std::vector<std::string>{"gm:number 3", "gm:text Level_3"}));
  // C++ would turn a bool into an int without a word, but the registry matches kinds exactly, so
  // PickNumber does not run either. The error names string because PickText was registered first.
  Find("GameManager")->BroadcastMessage("Pick", true);
  EXPECT_TRUE(Log::Contains("takes string, got bool")) << "no kind fits: the first registered one says so";
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(LifecycleTest, PersistentObjectsSurviveTwoSceneLoadsAndSceneNamesAreChecked) {
  Start(R"({"objects": [{"name": "keeper", "components": [)" + Rec("k") + R"(]}, {"name": "local"}]})",
        R"({"objects": [{"name": "b_only"}]})");
  ASSERT_TRUE(rt().LoadSceneNow("A"));
  // Held by reference and not by name: scene A lists a keeper of its own, so after A is loaded
  // again the name alone would not prove that this object survived.
  Ref<SceneObject> keeper(Find("keeper"));
  MakePersistent(*keeper);
  SceneManager::LoadScene("B");
  EXPECT_EQ(SceneManager::ActiveSceneName(), "A") << "the load waits for the end of the frame";
  Frames(1);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "B");
  EXPECT_EQ(SceneManager::ActiveSceneBuildIndex(), 1);
  EXPECT_NE(Find("keeper"), nullptr);
  EXPECT_EQ(Find("local"), nullptr);
  SceneManager::LoadScene("A");
  Frames(1);
  ASSERT_TRUE(keeper);
  EXPECT_TRUE(keeper->IsPersistent());
  EXPECT_NE(Find("local"), nullptr);
  // Persistence belongs to the object it was given to; the others from the same scene are replaced
  // with each load.
  EXPECT_FALSE(Find("local")->IsPersistent());
  EXPECT_TRUE(Only("k:destroy").empty());

  // Names with separators, an empty one, one that is not in the list and one with a space are all
  // refused. CanLoad says so in advance, and LoadScene logs it.
  for (const char* bad : {"../etc/passwd", "a/b", "", "Nope", "A B"}) {
    Log::Clear();
    EXPECT_FALSE(SceneManager::CanLoad(bad)) << bad;
    SceneManager::LoadScene(bad);
    EXPECT_TRUE(Log::Contains("LoadScene")) << bad;
  }
  // Accepted loads happen at the end of a frame, so a frame must pass before the unchanged scene
  // name shows that nothing was queued.
  Frames(1);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "A");
}

TEST_F(LifecycleTest, TimeScaleZeroStopsPhysicsTicksButNotFrames) {
  Start(R"({"objects": [{"name": "r", "components": [)" + Rec("r") + R"(]}]})");
  ASSERT_TRUE(rt().LoadSceneNow("A"));
  Frames(1);
  events.clear();
  Time::SetScale(0);
  Frames(30);
  EXPECT_TRUE(Only("tick").empty());
  EXPECT_EQ(Only("frame").size(), 30u);
  events.clear();
  // Time spent at scale 0 is not made up later. The 30 stopped frames last half a second, which
  // would add 25 steps to the 50 expected below if it were.
  Time::SetScale(1);
  Frames(60);  // one second: fifty fixed steps of 0.02 s
  EXPECT_EQ(Only("tick").size(), 50u);
}

TEST_F(LifecycleTest, FocusAndQuitReachActiveComponentsAndLongStallsAreCapped) {
  Start(R"({"objects": [{"name": "r", "components": [)" + Rec("r") +
        R"(]}, {"name": "off", "active": false, "components": [)" + Rec("off") + R"(]}]})");
  ASSERT_TRUE(rt().LoadSceneNow("A"));
  Frames(1);
  events.clear();
  rt().SetFocus(false);
  rt().SetFocus(true);
  rt().RequestQuit();
  // A repeated request is deliberate: the quit hook must still run only once.
  rt().RequestQuit();
  EXPECT_EQ(events, (std::vector<std::string>{"r:focus-lost", "r:focus-gained", "r:quit"}));
  events.clear();
  // At 0.02 s a step, two seconds would need 100 steps in one frame. The cap limits the work a
  // single slow frame can cause.
  Frames(1, 2.0f);  // a two-second stall
  EXPECT_EQ(Only("tick").size(), static_cast<size_t>(Time::kMaxStepsPerFrame));
}

// Components that have only some of the per-frame hooks; one has its hook from a base class.
struct FrameOnly : Component {
  std::string label;
  void OnFrame() override { events.push_back(label + ":frame"); }
};
struct TickOnly : Component {
  std::string label;
  void OnPhysicsTick() override { events.push_back(label + ":tick"); }
};
struct LateBase : Component {
  std::string label;
  void OnLateFrame() override { events.push_back(label + ":late"); }
};
// Has nothing of its own: the late hook comes through C++ inheritance and the label field through
// Inherit at registration. An entry "l1:late" therefore proves both.
struct LateHeir : LateBase {};

TEST_F(LifecycleTest, EachPerFrameHookReachesTheComponentsThatHaveItInCreationOrder) {
  // The counterpart of Rec for the types that are not Recorder.
  auto typed = [](const char* type, const char* label) {
    return std::string(R"({"type": ")") + type + R"(", "label": ")" + label + R"("})";
  };
  Start(R"({"objects": [
    {"name": "a", "components": [)" +
        Rec("a") + "," + typed("FrameOnly", "f1") + R"(]},
    {"name": "b", "components": [)" +
        typed("LateHeir", "l1") + "," + typed("TickOnly", "t1") + R"(]},
    {"name": "c", "components": [)" +
        typed("FrameOnly", "f2") + "," + Rec("c") + "]}]}");
  rt().GetRegistry().Add<FrameOnly>("FrameOnly").Field("label", &FrameOnly::label);
  rt().GetRegistry().Add<TickOnly>("TickOnly").Field("label", &TickOnly::label);
  rt().GetRegistry().Add<LateBase>("LateBase").Field("label", &LateBase::label);
  // LateBase has to be registered first, because the result of Find is dereferenced here.
  rt().GetRegistry().Add<LateHeir>("LateHeir").Inherit<LateBase>(*rt().GetRegistry().Find("LateBase"));
  WriteTemplate("late", R"({"name": "late", "components": [)" + typed("LateHeir", "l2") + "," +
                            typed("FrameOnly", "f3") + "]}");
  ASSERT_TRUE(rt().LoadSceneNow("A"));
  Frames(1, Time::kFixedStep);  // first frames; then one physics step a frame
  events.clear();
  Frames(1, Time::kFixedStep);
  // The hooks run phase by phase, all ticks, then all frames, then all late frames, and by
  // creation order within a phase. So f1 stands between a and f2, and l1 comes last although it
  // was created before f2.
  EXPECT_EQ(events, (std::vector<std::string>{"a:tick", "t1:tick", "c:tick", "a:frame", "f1:frame",
                                              "f2:frame", "c:frame", "l1:late"}));

  // Gone ones leave their places, new ones come last.
  Destroy(Find("b"));
  // Removes one component and leaves its object alone, so the Recorder on a keeps its place at the
  // front.
  Destroy(Find("a")->GetComponent<FrameOnly>());
  Instantiate(TemplateRef{"late"});
  // Lets the destructions take effect and the new components have their first frame, so the next
  // frame shows only the settled order.
  Frames(1, Time::kFixedStep);
  events.clear();
  Frames(1, Time::kFixedStep);
  // l2 was created before f3 but is listed after it, because late frames form a later phase.
  EXPECT_EQ(events, (std::vector<std::string>{"a:tick", "c:tick", "a:frame", "f2:frame", "c:frame",
                                              "f3:frame", "l2:late"}));
}

TEST_F(LifecycleTest, SequencesTickInCreationOrderAndOneStartedDuringTheTicksWaitsIfItsComponentCameFirst) {
  struct Stepper : Component {
    std::string label;
    Ref<Component> earlier, later;  // get a sequence from this one's first step
    Sequence Steps() {
      // Logs label0, label1 and label2, one step a frame. The links are followed on step 0 only,
      // so each linked sequence starts once; p and r have no links of their own, which ends the
      // chain.
      for (int i = 0; i < 3; ++i) {
        events.push_back(label + std::to_string(i));
        if (i == 0 && earlier)
          static_cast<Stepper&>(*earlier).StartSequence(static_cast<Stepper&>(*earlier).Steps());
        if (i == 0 && later)
          static_cast<Stepper&>(*later).StartSequence(static_cast<Stepper&>(*later).Steps());
        co_await NextFrame{};
      }
    }
  };
  Start(R"({"objects": [{"name": "p"}, {"name": "q"}, {"name": "r"}]})");
  rt().GetRegistry().Add<Stepper>("Stepper");
  ASSERT_TRUE(rt().LoadSceneNow("A"));
  auto& p = Find("p")->AddComponent<Stepper>();
  auto& q = Find("q")->AddComponent<Stepper>();
  auto& r = Find("r")->AddComponent<Stepper>();
  p.label = "p", q.label = "q", r.label = "r";
  q.earlier = &p, q.later = &r;
  Frames(1);
  events.clear();
  q.StartSequence(q.Steps());
  Frames(4);
  // Ticking goes p, q, r. Frame one gives q0, which starts the other two; r is still ahead and
  // gives r0, while p has been passed and waits. Frame two gives p0 q1 r1, frame three p1 q2 r2,
  // and frame four p2.
  EXPECT_EQ(events, (std::vector<std::string>{"q0", "r0", "p0", "q1", "r1", "p1", "q2", "r2", "p2"}));
}

TEST_F(LifecycleTest, TimedSequencesWaitOnScaledTimeAndEndWithTheirComponent) {
  struct Sequencer : Component {
    std::vector<double> at;
    Sequence Run() {
      for (int i = 0; i < 3; ++i) {
        co_await WaitSeconds{0.5f};
        at.push_back(Time::Elapsed());
      }
    }
    void OnFirstFrame() override { StartSequence(Run()); }
  };
  Start(R"({"objects": [{"name": "s"}]})");
  rt().GetRegistry().Add<Sequencer>("Sequencer");
  ASSERT_TRUE(rt().LoadSceneNow("A"));
  auto& s = Find("s")->AddComponent<Sequencer>();
  // Long enough for the first wait, due at 0.5 s, but not for the second, due at about 1.0 s.
  Frames(40);  // 0.667 s
  ASSERT_EQ(s.at.size(), 1u);
  EXPECT_NEAR(s.at[0], 0.5, 1.0 / 60 + 1e-6);
  Time::SetScale(0);
  Frames(60);
  EXPECT_EQ(s.at.size(), 1u) << "a time scale of 0 holds the wait";
  Time::SetScale(1);
  // The 60 frames that follow last a full second at normal scale, more than the rest of the second
  // wait, so an unchanged count means the sequence has ended and is not just waiting.
  Find("s")->SetActive(false);
  Frames(60);
  EXPECT_EQ(s.at.size(), 1u) << "deactivation ends the sequence";
}

TEST_F(LifecycleTest, ChainedWaitsKeepTheirTotalOnFramesThatDoNotDivideThem) {
  struct Chain : Component {
    std::vector<double> at;
    Sequence Run() {
      for (int i = 0; i < 6; ++i) {
        // At 0.02 s a frame these last 17.5 and 8.75 frames, so each wait runs out between two
        // frames.
        co_await WaitSeconds{i % 2 ? 0.175f : 0.35f};
        at.push_back(Time::Elapsed());
      }
    }
    void OnFirstFrame() override { StartSequence(Run()); }
  };
  Start(R"({"objects": [{"name": "c"}]})");
  rt().GetRegistry().Add<Chain>("Chain");
  ASSERT_TRUE(rt().LoadSceneNow("A"));
  auto& c = Find("c")->AddComponent<Chain>();
  Frames(1, Time::kFixedStep);
  const double start =
      Time::Elapsed();  // the sequence started in that frame; its first wait counts from here
  Frames(100, Time::kFixedStep);
  ASSERT_EQ(c.at.size(), 6u);
  for (size_t i = 0; i < c.at.size(); ++i) {
    // Due times add up in pairs of 0.35 + 0.175 = 0.525 s: wait 2 is due at 0.875 s and wait 3 at
    // 1.05 s.
    const double due = 0.525 * static_cast<double>(i / 2) + (i % 2 ? 0.525 : 0.35);
    EXPECT_GE(c.at[i] - start, due - 1e-4) << "wait " << i;
    // Were each wait counted from the frame that resumed the last one, a pair would take 18 + 9
    // frames, 0.54 s, and the sixth wait would end 0.045 s late, over this limit.
    EXPECT_LT(c.at[i] - start, due + Time::kFixedStep) << "wait " << i << " late by a frame or more";
  }
}

}  // namespace
