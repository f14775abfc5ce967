// Pointer dispatch over a small menu-like scene: hit testing, per-pointer presses, clicks, scroll
// drags and wheel, bindings and run-time listeners, the script verbs, navigation and text fields.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/harness/Script.h"
#include "engine/harness/ScriptVerbs.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiCodecs.h"
#include "support/TestActions.h"

using namespace engine;
using ui_test::Box;
using ui_test::CanvasComponent;

namespace {

// At 1920 x 1080 the reference pixels are screen pixels.
std::string MenuScene() {
  std::string items;
  // Each item passes its own index to Take, so the recorded call tells which one was pressed. The
  // grid stacks them 100 pixels high in one column: 5 * 100 = 500 pixels in a viewport of 300,
  // which leaves 200 to scroll. The tests divide by that 200.
  for (int i = 0; i < 5; ++i)
    items += std::string(i ? "," : "") + R"({"name": "item)" + std::to_string(i) +
             R"(", "components": [{"type": "RectTransform"},
        {"type": "Image"}, {"type": "Button", "on_click": [{"target": "Target", "operation": "Take", "argument": )" +
             std::to_string(i) + "}]}]}";
  // The boxes overlap on purpose, and the tests rely on their exact numbers. The popup covers a
  // corner of "left" from a higher canvas, "cover" hides the upper half of "locked", and "label"
  // fills the whole of "play".
  return R"({"objects": [
    {"name": "Overlay", "components": [)" +
         CanvasComponent(5) + R"(], "children": [
      {"name": "popup", "components": [)" +
         Box(0, 540, 200, 200) + R"(, {"type": "Image"}]}]},
    {"name": "UI", "components": [)" +
         CanvasComponent() + R"(], "children": [
      {"name": "left", "components": [)" +
         Box(0, 540, 400, 540) + R"(, {"type": "Image"}, {"type": "EventTrigger", "triggers": [
          {"event": "PointerDown", "bindings": [{"target": "Target", "operation": "Take", "argument": 10}]}]}]},
      {"name": "right", "components": [)" +
         Box(1520, 540, 400, 540) + R"(, {"type": "Image"}, {"type": "EventTrigger"}]},
      {"name": "play", "components": [)" +
         Box(800, 100, 300, 100) + R"(, {"type": "Image"},
          {"type": "Button", "on_click": [{"target": "Target", "operation": "Hit"}]}], "children": [
        {"name": "label", "components": [)" +
         Box(0, 0, 300, 100) + R"(, {"type": "Text", "text": "PLAY", "raycast_target": true}]}]},
      {"name": "locked", "components": [)" +
         Box(800, 300, 300, 100) + R"(, {"type": "Image"},
          {"type": "Button", "interactable": false, "on_click": [{"target": "Target", "operation": "Hit"}]}]},
      {"name": "cover", "components": [)" +
         Box(750, 250, 400, 100) + R"(, {"type": "Image"}]},
      {"name": "hidden", "active": false, "components": [)" +
         Box(0, 0, 1920, 1080) + R"(, {"type": "Image"}]},
      {"name": "list", "components": [)" +
         Box(1000, 600, 400, 300) + R"(,
          {"type": "ScrollRect", "viewport": "UI/list/view", "content": "UI/list/view/content"}], "children": [
        {"name": "view", "components": [)" +
         Box(0, 0, 400, 300) + R"(, {"type": "Image"}], "children": [
          {"name": "content", "components": [{"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 0],
              "offset_min": [0, 0], "offset_max": [0, 0], "pivot": [0.5, 0]},
              {"type": "GridLayoutGroup", "cell_size": [400, 100], "constraint_count": 1}], "children": [)" +
         items + R"(]}]}]}]},
    {"name": "Target", "components": [{"type": "Probe"}]}]})";
}

class UiEventsTest : public ui_test::UiFixture {
 protected:
  void SetUp() override {
    // The base fixture is set up first, since Start relies on it.
    UiFixture::SetUp();
    Start(MenuScene());
  }
  // Gives an empty string when nothing is hit, so a miss can stand in the same table as the named
  // hits.
  std::string HitName(Vec2 at) {
    SceneObject* hit = ui().HitTest(at);
    return hit ? hit->Name() : "";
  }
};

TEST_F(UiEventsTest, HitTestFindsTheTopmostActiveTarget) {
  // Each point is chosen against the boxes in MenuScene. "left" is tested at x = 300 because the
  // popup reaches to x = 200, and "locked" is still found although it cannot be pressed: hit
  // testing does not look at interactable.
  const std::pair<Vec2, const char*> cases[] = {
      {{300, 700}, "left"},
      {{100, 600}, "popup"},  // a canvas of higher sorting order, though earlier in the hierarchy
      {{1700, 700}, "right"},
      {{850, 150}, "label"},   // a text that is a raycast target covers its button's image
      {{850, 320}, "cover"},   // the later sibling is drawn over the earlier one
      {{850, 380}, "locked"},  // below the cover's bottom edge
      {{10, 10}, ""},          // only the inactive full-screen image is here
      {{1100, 650}, "item0"},
      {{1100, 950}, ""},  // item3 lies here, outside the list's viewport
  };
  for (const auto& [at, name] : cases) EXPECT_EQ(HitName(at), name) << at.x << "," << at.y;

  rt().GetInput().QueueWheel({{1100, 650}, -1});  // one notch towards the user: 60 pixels down the list
  Frames(1);
  // The same screen point now lies 650 - 600 + 60 = 110 pixels down the content, inside item1,
  // which spans 100 to 200.
  EXPECT_EQ(HitName({1100, 650}), "item1");
  EXPECT_NEAR(Get<ScrollRect>("list").NormalizedPosition(), 60.0f / 200, 1e-4f);
}

TEST_F(UiEventsTest, TwoPointersHoldTwoControlsAtOnce) {
  std::vector<std::string> seen;
  // Listens for both events on both controls and writes the pointer id into each entry, so a
  // release credited to the wrong finger would show. The lambda copies name and ev because the
  // loop variables are gone when it runs.
  for (const char* name : {"left", "right"})
    for (TriggerEvent ev : {TriggerEvent::kPointerDown, TriggerEvent::kPointerUp})
      Get<EventTrigger>(name).Add(ev, [&seen, name, ev](const PointerEventData& d) {
        seen.push_back(std::string(name) + (ev == TriggerEvent::kPointerDown ? " down " : " up ") +
                       std::to_string(d.pointer_id));
      });
  Pointer(1, PointerPhase::kDown, {300, 700});
  Frames(1);
  Pointer(2, PointerPhase::kDown, {1700, 700});
  Pointer(1, PointerPhase::kMove, {960, 1000});  // finger 1 slides off the left control, still down
  Frames(1);
  // The move off the control adds no entry: sliding away is not a release.
  EXPECT_EQ(seen, (std::vector<std::string>{"left down 1", "right down 2"}));
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Take 10"}));  // the scene's entry ran before the run-time one
  Pointer(1, PointerPhase::kUp, {960, 1000});  // released elsewhere: the left control still hears it
  Frames(1);
  EXPECT_EQ(seen.back(), "left up 1");
  Obj("UI/right").SetActive(false);  // hidden while held: the release still arrives, nothing sticks
  Pointer(2, PointerPhase::kUp, {1700, 700});
  Frames(1);
  // The whole history is compared, so a release that was lost, doubled or sent to the wrong
  // control fails here.
  EXPECT_EQ(seen, (std::vector<std::string>{"left down 1", "right down 2", "left up 1", "right up 2"}));
}

TEST_F(UiEventsTest, LosingFocusReleasesEveryPressWithoutAClick) {
  std::vector<std::string> seen;
  // This control hears a release when the focus goes. The button "play" is the second press, so
  // both kinds of control are covered.
  Get<EventTrigger>("left").Add(TriggerEvent::kPointerUp, [&seen](const PointerEventData& d) {
    seen.push_back("left up " + std::to_string(d.pointer_id));
  });
  Pointer(1, PointerPhase::kDown, {300, 700});
  Pointer(2, PointerPhase::kDown, {900, 120});
  Frames(1);
  ASSERT_TRUE(Get<Button>("play").IsPressed());
  // The press on "left" has already recorded "Take 10". Clearing it lets the later check for an
  // empty list mean that no click happened.
  Calls().clear();
  rt().SetFocus(false);  // the platform will never send these two releases
  // Checked without running a frame: SetFocus(false) itself ends the presses.
  EXPECT_EQ(seen, (std::vector<std::string>{"left up 1"}));
  EXPECT_FALSE(Get<Button>("play").IsPressed());
  // Queued while the focus is still away and handled in the frame after it returns. The press was
  // already dropped, so this release has nothing to complete.
  Pointer(2, PointerPhase::kUp, {900, 120});  // a late release after focus comes back clicks nothing
  rt().SetFocus(true);
  Frames(1);
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(UiEventsTest, AClickNeedsDownAndUpOnTheSameInteractableButton) {
  struct Case {
    const char* what;
    // Where the pointer goes down and where it comes up. The button under both points must be the
    // same for a click.
    Vec2 down, up;
    size_t clicks;
  };
  const Case cases[] = {
      {"down and up on play", {900, 120}, {1000, 180}, 1},
      {"on its label, a child", {850, 150}, {850, 150}, 1},
      {"released off the button", {900, 120}, {300, 700}, 0},
      {"pressed elsewhere, released on it", {300, 700}, {900, 120}, 0},
      {"not interactable", {850, 380}, {850, 380}, 0},
  };
  for (const Case& c : cases) {
    Calls().clear();
    Tap(c.down, c.up);
    size_t hits = 0;
    // Counts "Hit" alone, because a press on "left" also records "Take 10", which is not a click.
    for (const auto& call : Calls()) hits += call == "Hit";
    EXPECT_EQ(hits, c.clicks) << c.what;
  }

  auto& play = Get<Button>("play");
  Calls().clear();
  Pointer(1, PointerPhase::kDown, {900, 120});
  // A frame runs before the button is switched off, so the press is registered while it is still
  // allowed.
  Frames(1);
  EXPECT_TRUE(play.IsPressed());
  // Being pressable is judged again at the release: the press ends but no click follows.
  play.interactable = false;  // turned off while held
  Pointer(1, PointerPhase::kUp, {900, 120});
  Frames(1);
  EXPECT_FALSE(play.IsPressed());
  EXPECT_TRUE(Calls().empty());
}

TEST_F(UiEventsTest, DraggingAListScrollsItInsteadOfClicking) {
  // All four events are queued before a single frame, so they must be handled one by one in order
  // and not reduced to the last position.
  Pointer(1, PointerPhase::kDown, {1100, 750});  // on item1
  Pointer(1, PointerPhase::kMove, {1100, 700});  // past the drag threshold: the drag begins
  Pointer(1, PointerPhase::kMove, {1100, 620});
  Pointer(1, PointerPhase::kUp, {1100, 620});
  Frames(1);
  EXPECT_TRUE(Calls().empty());
  // The pointer moved 130 pixels in all, but the list moved 700 - 620 = 80. The first 50 went into
  // passing the threshold and do not scroll.
  EXPECT_NEAR(Get<ScrollRect>("list").NormalizedPosition(), 80.0f / 200, 1e-4f);
  EXPECT_FALSE(Get<Button>("item1").IsPressed());

  Pointer(1, PointerPhase::kDown, {1100, 750});  // a wobble below the threshold is still a tap
  // The pointer moves 4 across and 6 up, about 7.2 pixels in a straight line, too little to start
  // a drag.
  Pointer(1, PointerPhase::kMove, {1104, 744});
  Pointer(1, PointerPhase::kUp, {1104, 744});
  Frames(1);
  // With 80 pixels scrolled, y = 750 lies 750 - 600 + 80 = 230 down the content. Item2 spans 200
  // to 300, and the release at 744 is still on it.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Take 2"}));  // item2 now lies under 750
}

TEST_F(UiEventsTest, RunTimeListenersComeAndGoWhileSceneBindingsStay) {
  auto& play = Get<Button>("play");
  int first = 0, second = 0;
  const auto id = play.AddListener([&first] { ++first; });
  // Writes into the same list as the scene's bindings, which makes the order between the two
  // visible.
  play.AddListener([&second, this] {
    ++second;
    Calls().push_back("listener");
  });
  Tap({900, 120}, {900, 120});
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Hit", "listener"}));  // bindings first
  play.RemoveListener(id);
  // Click runs bindings and listeners directly, without a pointer or a frame. The removed listener
  // stays at 1 while the other reaches 2.
  play.Click();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  play.RemoveAllListeners();
  play.Click();
  EXPECT_EQ(play.ListenerCount(), 0u);
  EXPECT_EQ(second, 2);
  // Three clicks: the first two leave a pair each, and the last leaves just "Hit", since
  // RemoveAllListeners does not touch the scene's own bindings.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Hit", "listener", "Hit", "listener", "Hit"}));
  EXPECT_EQ(play.on_click.size(), 1u);
}

TEST_F(UiEventsTest, BindingsReadFromFilesAndFailOnTheLog) {
  LoadContext ctx;
  ctx.source = "test";
  // The names in "target" are looked up from these roots, so the objects must be listed before a
  // binding is read.
  ctx.roots = {&Obj("Target"), &Obj("UI")};
  struct Case {
    const char* json;
    bool reads;
  };
  // Accepted are a number argument, no argument, and a null target with a text argument. Refused
  // are an array argument, a missing operation, a target that is not a name, an unknown key and a
  // value that is not an object.
  const Case cases[] = {
      {R"({"target": "Target", "operation": "Take", "argument": 7})", true},
      {R"({"target": "Target", "operation": "Hit"})", true},
      {R"({"target": null, "operation": "Hit", "argument": "x"})", true},
      {R"({"target": "Target", "operation": "Take", "argument": [1]})", false},
      {R"({"target": "Target"})", false},
      {R"({"target": 3, "operation": "Hit"})", false},
      {R"({"target": "Target", "operation": "Hit", "extra": 1})", false},
      {R"("Hit")", false},
  };
  for (const Case& c : cases) {
    Binding b;
    EXPECT_EQ(FieldCodec<Binding>::Read(b, nlohmann::json::parse(c.json), ctx), c.reads) << c.json;
    // Reading leaves the target to be filled in later, and b lives for one round only. The fixups
    // must therefore run before it goes out of scope.
    ctx.RunFixups();
  }
  // A list with a bad entry is refused whole, and leaves no reference waiting to be filled in.
  std::vector<Binding> list;
  // The first entry is good and the second has a number as its operation. Had the first left its
  // fixup behind, the RunFixups below would write into an entry that the refused list no longer
  // holds.
  EXPECT_FALSE(FieldCodec<std::vector<Binding>>::Read(
      list, nlohmann::json::parse(R"([{"target": "Target", "operation": "Hit"}, {"operation": 1}])"), ctx));
  ctx.RunFixups();

  Binding take;
  ASSERT_TRUE(FieldCodec<Binding>::Read(take, nlohmann::json::parse(cases[0].json), ctx));
  ctx.RunFixups();
  // Writing the binding gives back the JSON it was read from, so a scene can be saved and loaded
  // without change.
  EXPECT_EQ(FieldCodec<Binding>::Write(take), nlohmann::json::parse(cases[0].json));
  take.Invoke();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Take 7"}));

  Log::Clear();
  take.argument = std::string("seven");  // the wrong kind: a warning, nothing runs
  take.Invoke();
  // The argument is still the wrong text here, yet the log names the missing operation: it is
  // looked up before the argument matters. In the same way the lost target is what the last call
  // reports.
  take.operation = "Missing";
  take.Invoke();
  take.target.Reset();
  take.Invoke();
  // Still the single call from before, and one log line for each of the three failures.
  EXPECT_EQ(Calls().size(), 1u);
  ASSERT_EQ(Log::Lines().size(), 3u);
  EXPECT_TRUE(Log::Contains("Probe.Take takes int"));
  EXPECT_TRUE(Log::Contains("binding Missing on 'Target': no component there has this operation"));
  EXPECT_TRUE(Log::Contains("binding Missing: its target object is missing"));
}

TEST_F(UiEventsTest, ScriptClickAndPointerLinesPressTheNamedObjects) {
  Screen::Set(1280, 720);  // centres are taken in screen pixels at the current size
  ScriptRunner script;
  InstallUiScriptVerbs(script, rt());
  std::string error;
  // The leading number says when a line is due. The last line names an object that does not exist,
  // to check that it is reported and does not stop the line before it.
  auto lines = ParseScript(
      "0 click UI/play\n"
      "0 pointer down 3 UI/left\n"
      "1 pointer up 3 UI/left\n"
      "1 click UI/nothing\n",
      error);
  ASSERT_TRUE(lines) << error;
  script.SetLines(std::move(*lines));
  std::vector<int> downs, ups;
  Get<EventTrigger>("left").Add(TriggerEvent::kPointerDown,
                                [&downs](const PointerEventData& d) { downs.push_back(d.pointer_id); });
  Get<EventTrigger>("left").Add(TriggerEvent::kPointerUp,
                                [&ups](const PointerEventData& d) { ups.push_back(d.pointer_id); });
  script.RunDue(0);
  Frames(1);
  // RunDue(0) queues both lines and the frame delivers them in script order: the click on "play",
  // then the press on "left". Id 3 comes from the script line.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Hit", "Take 10"}));
  EXPECT_EQ(downs, std::vector<int>{3});
  // The release is due at 1, so the pointer stays down between the two calls.
  EXPECT_TRUE(ups.empty());
  Log::Clear();
  script.RunDue(1);
  Frames(1);
  EXPECT_EQ(ups, std::vector<int>{3});
  EXPECT_TRUE(Log::Contains("script line 4: no active UI object 'UI/nothing'"));
  // Clicking needs a place on the screen. Target has no RectTransform and no canvas above it, so
  // the call reports failure.
  EXPECT_FALSE(QueueUiClick(rt(), "Target", "check"));  // not under a canvas
}

TEST_F(UiEventsTest, ArrowKeysMoveAHighlightOnlyWhileNoBallSteers) {
  PressKey(Key::kDown);  // nothing chosen yet: the first button in reading order
  EXPECT_EQ(ui().Highlighted(), &Get<Button>("play"));
  EXPECT_TRUE(Get<Button>("play").IsHighlighted());
  // Each row starts from where the one before it ended, so their order matters. The last shows
  // that a direction with no button in it leaves the highlight where it is.
  const std::pair<Key, const char*> moves[] = {
      {Key::kDown, "item0"},  // "locked" lies straight below but cannot be pressed
      {Key::kDown, "item1"},
      {Key::kDown, "item2"},
      {Key::kDown, "item3"},
      {Key::kRight, "item3"}};
  for (const auto& [key, name] : moves) {
    PressKey(key);
    EXPECT_EQ(ui().Highlighted(), &Get<Button>(name)) << name;
  }
  // Item3 spans 300 to 400 in the content and the viewport shows 300, so the list scrolls by the
  // least that reveals it: 100 of 200.
  EXPECT_NEAR(Get<ScrollRect>("list").NormalizedPosition(), 0.5f, 1e-4f);  // item3 scrolled into view
  PressKey(Key::kReturn);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Take 3"}));

  // The callback goes on answering true to the end of the test. What gives the keys back to the
  // menu below is the time scale of 0, not a change of owner.
  rt().GetInput().SetWorldOwnsKeys([] { return true; });  // a ball rolls: the arrows are its, not the menu's
  PressKey(Key::kUp);
  PressKey(Key::kSpace);
  EXPECT_EQ(ui().Highlighted(), &Get<Button>("item3"));
  // Space pressed nothing either: the one recorded call is still the one from Return.
  EXPECT_EQ(Calls().size(), 1u);
  Time::SetScale(0);  // the finish menu stopped time
  PressKey(Key::kUp);
  EXPECT_EQ(ui().Highlighted(), &Get<Button>("item2"));
  Tap({300, 700}, {300, 700});  // a pointer press ends keyboard navigation
  EXPECT_EQ(ui().Highlighted(), nullptr);
  EXPECT_FALSE(Get<Button>("item2").IsHighlighted());
}

TEST_F(UiEventsTest, NavigationFollowsTheBindingsAndKeepsTheArrowsAndReturn) {
  InputBindings b(test_actions::Table());
  // Slot 0 is an action's first key and its second stays as it was, which is why D still moves
  // right below.
  b.BindKey(test_actions::kLeft, 0, Key::kJ);
  b.BindKey(test_actions::kJump, 0, Key::kK);  // Space is nobody's now
  rt().GetInput().SetBindings(b);
  // The first press chooses "play" because nothing is highlighted yet, and the second moves down
  // to item0.
  PressKey(Key::kDown);
  PressKey(Key::kDown);
  ASSERT_EQ(ui().Highlighted(), &Get<Button>("item0"));
  PressKey(Key::kJ);
  EXPECT_EQ(ui().Highlighted(), &Get<Button>("play")) << "the key bound to Left moves left";
  PressKey(Key::kD);
  EXPECT_EQ(ui().Highlighted(), &Get<Button>("item0")) << "Right's default second key";
  PressKey(Key::kK);
  PressKey(Key::kSpace);
  PressKey(Key::kReturn);
  // Three keys were pressed and two calls recorded. Return works although no action was bound to
  // it here, while Space went away with the binding it had.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Take 0", "Take 0"})) << "K and Return press; Space no longer";
}

TEST_F(UiEventsTest, TextFieldsTakeTypingSelectAllAndCopy) {
  SceneObject& holder = rt().CreateObject("info", &Obj("UI"));
  auto& rect = holder.AddComponent<RectTransform>();
  // Both anchors sit on the same corner, so the offsets are plain positions: the field covers 100
  // to 700 across and 800 to 1000 down.
  rect.anchor_min = rect.anchor_max = {0, 0};
  rect.offset_min = {100, 800}, rect.offset_max = {700, 1000};
  auto& field = holder.AddComponent<InputField>();
  field.text = "Sparks=";
  std::vector<std::string> clipboard;
  ui().SetClipboardSink([&clipboard](const std::string& s) { clipboard.push_back(s); });

  Tap({400, 900}, {400, 900});
  ASSERT_EQ(ui().FocusedField(), &field);
  EXPECT_TRUE(ui().WantsTextInput());
  // Typing goes in after the existing text. The accented letter takes two bytes in UTF-8, so a
  // backspace that removed one byte would leave a broken character.
  rt().GetInput().QueueText("12é");
  Frames(1);
  PressKey(Key::kBackspace);  // takes the whole two-byte é
  EXPECT_EQ(field.text, "Sparks=12");
  PressKey(Key::kDown);  // the field has the keyboard: no navigation
  EXPECT_EQ(ui().Highlighted(), nullptr);
  ui().Copy();  // nothing selected
  ui().SelectAll();
  ui().Copy();
  // One entry for two calls to Copy: with nothing selected the sink is not called, so the
  // clipboard keeps what it had.
  EXPECT_EQ(clipboard, std::vector<std::string>{"Sparks=12"});
  rt().GetInput().QueueText("x");  // typing replaces the selection
  Frames(1);
  EXPECT_EQ(field.text, "x");

  // Read only stops typing and backspace, but code can still set the text, and selecting and
  // copying go on working. The field keeps the focus while no longer asking for text input.
  field.read_only = true;
  field.text = "token";
  rt().GetInput().QueueText("zz");
  Frames(1);
  PressKey(Key::kBackspace);
  EXPECT_EQ(field.text, "token");
  EXPECT_FALSE(ui().WantsTextInput());
  ui().SelectAll();
  ui().Copy();
  EXPECT_EQ(clipboard.back(), "token");
  // The point lies above the field, which starts at y = 800. Losing the focus also drops the
  // selection made just before.
  Tap({300, 700}, {300, 700});  // a press elsewhere takes the focus away
  EXPECT_EQ(ui().FocusedField(), nullptr);
  EXPECT_FALSE(field.HasSelection());
}

}  // namespace
