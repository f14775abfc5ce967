// The binding table behind the axis and the buttons, the capture that rebinding uses, and the
// last device the player touched (which hides and shows the on-screen buttons).
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "support/TestActions.h"

using namespace engine;

namespace {

// Checks the binding table by itself and then through an Input, where presses are fed in and take
// effect at the next Update. Each test names its actions with SetActions first, then sets keys,
// pad buttons or pointers, calls Update and reads the result for that frame. Hold wraps this for
// one key at a time: it lets go of everything, presses the given key and runs a one-second frame;
// kUnknown stands for no key. State carries over between frames, so the tests release and update
// before a step that needs a new press.
void Hold(Input& in, Key key) {
  in.ReleaseAll();
  if (key != Key::kUnknown) in.SetKey(key, true);
  in.Update(1.0f);  // a whole second: the axis reaches its end at once
}

TEST(InputBindings, TheTableDecidesWhichKeysAndButtonsDriveEachAction) {
  InputBindings b(test_actions::Table());
  // BindKey replaces what the slot held and takes the key away from any other action, so after
  // these calls the Right arrow, Space and P drive nothing.
  b.BindKey(test_actions::kRight, 0, Key::kL);  // replaces the Right arrow; D stays in the other slot
  b.BindKey(test_actions::kJump, 0, Key::kK);
  b.BindKey(test_actions::kPause, 1, Key::kA);  // taken from Left
  b.BindPad(test_actions::kJump, PadButton::kWest);
  EXPECT_EQ(b.Of(test_actions::kLeft).keys[1], Key::kUnknown) << "a key drives one action only";
  EXPECT_EQ(b.ActionOfKey(Key::kA), test_actions::kPause);
  ASSERT_TRUE(b.IsValid());

  Input in;
  in.SetActions(test_actions::Table());
  in.SetBindings(b);
  struct Case {
    Key key;
    float axis;
    bool jump, pause;
  };
  // Left lost A to Pause but keeps its arrow; Right answers to L and D; Pause answers to Escape in
  // its untouched slot and to A.
  const Case cases[] = {
      {Key::kL, 1, false, false},     {Key::kD, 1, false, false},     {Key::kRight, 0, false, false},
      {Key::kLeft, -1, false, false}, {Key::kA, 0, false, true},      {Key::kK, 0, true, false},
      {Key::kSpace, 0, false, false}, {Key::kEscape, 0, false, true}, {Key::kP, 0, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(KeyName(c.key));
    // An empty second first brings the axis back to 0 and lets the buttons go. L and D drive the
    // same action, so otherwise the second would inherit the first one's result.
    Hold(in, Key::kUnknown);
    Hold(in, c.key);
    EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), c.axis);
    EXPECT_EQ(in.GetButtonDown("Jump"), c.jump);
    EXPECT_EQ(in.GetButtonDown("Pause"), c.pause);
  }
  Hold(in, Key::kUnknown);
  in.SetPadButton(PadButton::kWest, true);
  in.Update(0.1f);
  EXPECT_TRUE(in.GetButtonDown("Jump"));
  // West is let go in the same frame as South goes down, so South is the one button held when Jump
  // is read again.
  in.SetPadButton(PadButton::kWest, false);
  in.SetPadButton(PadButton::kSouth, true);
  in.Update(0.1f);
  in.Update(0.1f);
  EXPECT_FALSE(in.GetButton("Jump")) << "the south button was rebound away";

  InputBindings twice(test_actions::Table());
  // Unlike BindKey, Set stores the binding as given and takes nothing from other actions. That is
  // how a table with a clash can come about, and IsValid is what reports it.
  twice.Set(test_actions::kJump, {{Key::kA, Key::kUnknown}, PadButton::kSouth, {}});
  EXPECT_FALSE(twice.IsValid()) << "A is Left's as well";
  twice.Set(test_actions::kJump, {{Key::kSpace, Key::kUnknown}, PadButton::kStart, {}});
  EXPECT_FALSE(twice.IsValid()) << "Start is Pause's as well";

  // Names and values must convert both ways. This loop starts at 1 and leaves value 0 out, while
  // the pad loop below starts at 0.
  for (int k = 1; k < static_cast<int>(Key::kCount); ++k)
    EXPECT_EQ(KeyFromName(KeyName(static_cast<Key>(k))), static_cast<Key>(k)) << KeyName(static_cast<Key>(k));
  // Case is ignored but the whole name must match: "Spac" is not taken as short for Space, and
  // "unknown" yields no usable key.
  const struct {
    const char* name;
    Key key;
  } spellings[] = {{"space", Key::kSpace},  {"SPACE", Key::kSpace},     {"leftShift", Key::kLeftShift},
                   {"a", Key::kA},          {"f1", Key::kF1},           {"keypad0", Key::kKeypad0},
                   {"Spac", Key::kUnknown}, {"unknown", Key::kUnknown}, {"", Key::kUnknown}};
  for (const auto& s : spellings) EXPECT_EQ(KeyFromName(s.name), s.key) << s.name;
  for (int p = 0; p < static_cast<int>(PadButton::kCount); ++p)
    EXPECT_EQ(PadButtonFromName(PadButtonName(static_cast<PadButton>(p))), static_cast<PadButton>(p));
}

TEST(InputBindings, ACaptureTakesTheNextPressAndNoOneElseSeesIt) {
  Input in;
  in.SetActions(test_actions::Table());
  in.BeginCapture(CaptureKind::kKey);
  in.Update(0.1f);
  EXPECT_FALSE(in.TakeCapture()) << "nothing pressed yet";
  in.SetKey(Key::kSpace, true);
  // The same Update that answers the capture also hides the press from keys and actions and ends
  // the capturing.
  in.Update(0.1f);
  EXPECT_FALSE(in.GetKeyDown(Key::kSpace));
  EXPECT_FALSE(in.GetButtonDown("Jump")) << "the key being bound does not also jump";
  EXPECT_FALSE(in.Capturing());
  auto taken = in.TakeCapture();
  ASSERT_TRUE(taken);
  EXPECT_FALSE(taken->cancelled);
  EXPECT_EQ(taken->key, Key::kSpace);
  EXPECT_FALSE(in.TakeCapture()) << "handed over once";
  // The key is still down from the capture, so it has to be released for a frame before it can
  // count as a new press.
  in.SetKey(Key::kSpace, false);
  in.Update(0.1f);
  in.SetKey(Key::kSpace, true);
  in.Update(0.1f);
  EXPECT_TRUE(in.GetButtonDown("Jump")) << "after the capture presses count again";

  in.ReleaseAll();
  in.Update(0.1f);
  in.BeginCapture(CaptureKind::kPadButton);
  in.SetKey(Key::kJ, true);  // a key does not answer a pad capture
  in.Update(0.1f);
  EXPECT_TRUE(in.Capturing());
  in.SetPadButton(PadButton::kRightShoulder, true);
  in.Update(0.1f);
  taken = in.TakeCapture();
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->pad, PadButton::kRightShoulder);

  in.ReleaseAll();
  in.Update(0.1f);
  in.BeginCapture(CaptureKind::kKey);
  // In a key capture Escape means cancel, so it is reported through `cancelled` rather than as the
  // key to bind.
  in.SetKey(Key::kEscape, true);
  in.Update(0.1f);
  taken = in.TakeCapture();
  ASSERT_TRUE(taken);
  EXPECT_TRUE(taken->cancelled);
  EXPECT_FALSE(in.GetButtonDown("Pause")) << "the Escape that cancelled does not pause as well";
}

TEST(InputBindings, TheLastDeviceIsWhatThePlayerPressedLast) {
  Input in;
  in.SetActions(test_actions::Table());
  EXPECT_EQ(in.LastDevice(), InputDevice::kNone);
  const bool jump = true;
  const float axis = 1;
  // The driver feeds the axis and the jump through pointers; two nulls take it off again before
  // the player's own presses are tried.
  in.SetDriver(&axis, &jump);  // the autopilot is no player
  in.Update(0.1f);
  EXPECT_EQ(in.LastDevice(), InputDevice::kNone);
  in.SetDriver(nullptr, nullptr);
  in.SetKey(Key::kF5, true);  // any key, bound or not
  in.Update(0.1f);
  EXPECT_EQ(in.LastDevice(), InputDevice::kKeysOrPad);
  in.QueuePointer({1, PointerPhase::kDown, {5, 5}});
  in.Update(0.1f);
  EXPECT_EQ(in.LastDevice(), InputDevice::kPointer) << "a key still held is not a new press";
  in.SetPadStickX(0.1f);  // inside the dead zone
  in.Update(0.1f);
  EXPECT_EQ(in.LastDevice(), InputDevice::kPointer);
  // F5 is still held from before, so it is the stick leaving the dead zone that moves the last
  // device back from the pointer.
  in.SetPadStickX(-0.8f);
  in.Update(0.1f);
  EXPECT_EQ(in.LastDevice(), InputDevice::kKeysOrPad);
}

}  // namespace
