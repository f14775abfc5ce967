// The named axis and button as the ball reads them.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "support/TestActions.h"

using namespace engine;

// Feeds an Input key, pad and pointer changes between calls to Update and checks the axis, buttons
// and pointers seen in each frame. Setters may be called several times before one Update, which is
// how the tests make taps shorter than a frame and hand-overs between devices. What was held and
// how far the axis has moved persist from frame to frame, so the steps within a test depend on
// their order. The last test also changes the global time scale and has to put it back.
TEST(Input, HorizontalAxisEasesSnapsOnReversalAndReturns) {
  Input in;
  in.SetActions(test_actions::Table());
  const float dt = 0.1f;
  struct Step {
    const char* what;
    Key press;  // held during this step (kUnknown: nothing)
    float expected;
  };
  // A 0.1 s step moves the axis by 0.3. From 0.9 the next step would reach 1.2 and is capped at 1.
  // Reversing starts again from zero, giving -0.3 rather than 0.7, and letting go then takes it
  // back to exactly 0.
  const Step steps[] = {
      {"ramps at 3 units/s", Key::kRight, 0.3f},
      {"", Key::kRight, 0.6f},
      {"", Key::kD, 0.9f},
      {"caps at 1", Key::kRight, 1.0f},
      {"snaps through zero", Key::kLeft, -0.3f},
      {"returns at 3/s", Key::kUnknown, 0.0f},
      {"arrow and letter agree", Key::kA, -0.3f},
  };
  for (const auto& s : steps) {
    // Releasing and pressing again before the Update leaves the axis where it was, so changing
    // from the arrow to D goes on climbing from 0.6 to 0.9.
    in.ReleaseAll();
    if (s.press != Key::kUnknown) in.SetKey(s.press, true);
    in.Update(dt);
    EXPECT_NEAR(in.GetAxis("Horizontal"), s.expected, 1e-5) << s.what;
  }
  EXPECT_EQ(in.GetAxis("Vertical"), 0) << "only the axes the game names exist";
}

TEST(Input, JumpWentDownOnceAndGamepadAndKeyboardWorkTogether) {
  Input in;
  in.SetActions(test_actions::Table());
  in.SetKey(Key::kSpace, true);
  in.Update(0.016f);
  EXPECT_TRUE(in.GetButtonDown("Jump"));
  in.Update(0.016f);
  EXPECT_TRUE(in.GetButton("Jump"));
  EXPECT_FALSE(in.GetButtonDown("Jump")) << "held is not pressed again";
  // The pad goes down and the key comes up within one frame. The action is held as long as either
  // holds it, so this is neither a new press nor a release.
  in.SetPadButton(PadButton::kSouth, true);
  in.SetKey(Key::kSpace, false);
  in.Update(0.016f);
  EXPECT_FALSE(in.GetButtonDown("Jump")) << "the pad took over while the key was released: still held";
  in.SetPadButton(PadButton::kSouth, false);
  in.SetPadStickX(-0.6f);
  in.Update(0.016f);
  EXPECT_TRUE(in.GetButtonUp("Jump"));
  // Easing at 3 units a second would have reached just 0.048 in this 0.016 s frame.
  EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), -0.6f) << "a stick is read directly";
  in.SetPadStickX(0.1f);
  in.Update(0.016f);
  EXPECT_FLOAT_EQ(in.GetAxisRaw("Horizontal"), 0) << "inside the dead zone";
}

TEST(Input, ReleaseAllForgetsHeldKeysAndPointersArriveInOrderOncePerFrame) {
  Input in;
  in.SetActions(test_actions::Table());
  in.SetKey(Key::kRight, true);
  in.QueuePointer({1, PointerPhase::kDown, {10, 10}});
  in.QueuePointer({2, PointerPhase::kDown, {50, 10}});
  // Half a second is enough for 1.5 units, so the axis is at its full 1 when everything is
  // released.
  in.Update(0.5f);
  ASSERT_EQ(in.Pointers().size(), 2u);
  EXPECT_EQ(in.Pointers()[1].id, 2);
  in.ReleaseAll();
  in.Update(0.5f);
  // Pointer events last for the one frame that took them from the queue.
  EXPECT_TRUE(in.Pointers().empty());
  EXPECT_FALSE(in.GetKey(Key::kRight));
  in.Update(0.5f);
  EXPECT_EQ(in.GetAxis("Horizontal"), 0) << "nothing keeps rolling after focus comes back";
}

TEST(Input, APressReleasedBeforeTheFrameStillCountsOnceForKeysAndPadButtons) {
  Input in;
  in.SetActions(test_actions::Table());
  in.SetKey(Key::kSpace, true);
  in.SetKey(Key::kSpace, false);  // a tap shorter than a frame
  in.Update(0.016f);
  EXPECT_TRUE(in.GetKeyDown(Key::kSpace));
  EXPECT_TRUE(in.GetButtonDown("Jump"));
  // The tap counts as held for a single frame; with no further input the next Update turns it into
  // a release.
  in.Update(0.016f);
  EXPECT_FALSE(in.GetButton("Jump"));
  EXPECT_TRUE(in.GetButtonUp("Jump")) << "and it is released the frame after";
  in.Update(0.016f);
  EXPECT_FALSE(in.GetButtonUp("Jump"));

  // On the second round the button was held in the frame before and no released frame came
  // between, yet the new tap must still count as a press.
  for (int tap = 0; tap < 2; ++tap) {  // a tap in each of two frames: two presses
    SCOPED_TRACE(tap);
    in.SetPadButton(PadButton::kStart, true);
    in.SetPadButton(PadButton::kStart, false);
    in.Update(0.016f);
    EXPECT_TRUE(in.GetPadButtonDown(PadButton::kStart));
    EXPECT_TRUE(in.GetButtonDown("Pause"));
  }

  in.SetKey(Key::kRight, true);
  in.Update(0.016f);
  in.SetKey(Key::kRight, true);  // the platform repeating a held key is no new press
  // If the repeat were taken for a press, repeat and release together would look like a tap and
  // keep the key held for this frame.
  in.SetKey(Key::kRight, false);
  in.Update(0.016f);
  EXPECT_FALSE(in.GetKey(Key::kRight));

  in.SetKey(Key::kSpace, true);
  in.SetKey(Key::kSpace, false);
  in.ReleaseAll();  // focus lost after the tap: nothing is left to count
  in.Update(0.016f);
  EXPECT_FALSE(in.GetButtonDown("Jump"));
}

TEST(Input, WorldKeysDriveTheirActionOnlyWhileTheWorldOwnsTheKeys) {
  Input in;
  in.SetActions(test_actions::Table());
  bool world = false;
  // The callback reads `world` by reference, so each case below takes effect by assigning the
  // variable.
  in.SetWorldOwnsKeys([&world] { return world; });
  struct Case {
    const char* what;
    bool world;
    float time_scale;
    bool jumps;
  };
  const Case cases[] = {
      {"in play", true, 1, true},
      {"a menu is open", false, 1, false},
      {"time stopped under a panel", true, 0, false},
  };
  for (const Key key : {Key::kUp, Key::kMouseRight})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(KeyName(key)) + ": " + c.what);
      world = c.world;
      Time::SetScale(c.time_scale);
      // A frame with nothing held separates the cases, so that the key counts as newly pressed in
      // each of them.
      in.ReleaseAll();
      in.Update(0.016f);
      in.SetKey(key, true);
      in.Update(0.016f);
      EXPECT_EQ(in.GetButtonDown("Jump"), c.jumps);
      // Owning the keys takes both a callback that says yes and a time scale other than 0.
      EXPECT_EQ(in.WorldOwnsKeys(), c.world && c.time_scale != 0);
    }
  // The scale is global and the last case left it at 0; without this, later tests would run with
  // time stopped.
  Time::SetScale(1);
  // The outer loop ends on the right mouse button, and its last press counts for the device even
  // though it did not jump.
  EXPECT_EQ(in.LastDevice(), InputDevice::kPointer) << "a right click is the mouse's";

  InputBindings b(test_actions::Table());
  b.BindKey(test_actions::kLeft, 1, Key::kUp);
  EXPECT_EQ(b.Of(test_actions::kJump).world_keys[0], Key::kUnknown)
      << "a key bound by the player leaves the world slot";
  EXPECT_TRUE(b.IsValid());
  InputBindings read(test_actions::Table());
  ActionBinding left = read.Of(test_actions::kLeft);
  left.keys[1] = Key::kUp;  // as a settings file reads it, beside the default world key
  // Set leaves the clash in place: Up is now in Left's slot and still among Jump's world keys.
  // YieldWorldKeys then clears the world key, which gives the same table as BindKey did for b.
  read.Set(test_actions::kLeft, left);
  EXPECT_FALSE(read.IsValid());
  read.YieldWorldKeys();
  EXPECT_EQ(read, b) << "the player's slot wins over the default world key";
}
