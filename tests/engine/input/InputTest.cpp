// The named axis and button as the ball reads them.
#include <gtest/gtest.h>

#include "engine/input/Input.h"

using namespace engine;

TEST(Input, HorizontalAxisEasesSnapsOnReversalAndReturns) {
  Input in;
  const float dt = 0.1f;
  struct Step {
    const char* what;
    Key press;      // held during this step (kUnknown: nothing)
    float expected;
  };
  const Step steps[] = {
      {"ramps at 3 units/s", Key::kRight, 0.3f}, {"", Key::kRight, 0.6f},        {"", Key::kD, 0.9f},
      {"caps at 1", Key::kRight, 1.0f},          {"snaps through zero", Key::kLeft, -0.3f},
      {"returns at 3/s", Key::kUnknown, 0.0f},    {"arrow and letter agree", Key::kA, -0.3f},
  };
  for (const auto& s : steps) {
    in.ReleaseAll();
    if (s.press != Key::kUnknown) in.SetKey(s.press, true);
    in.Update(dt);
    EXPECT_NEAR(in.GetAxis("Horizontal"), s.expected, 1e-5) << s.what;
  }
  EXPECT_EQ(in.GetAxis("Vertical"), 0) << "only the axes the game names exist";
}

TEST(Input, JumpWentDownOnceAndGamepadAndKeyboardWorkTogether) {
  Input in;
  in.SetKey(Key::kSpace, true);
  in.Update(0.016f);
  EXPECT_TRUE(in.GetButtonDown("Jump"));
  in.Update(0.016f);
  EXPECT_TRUE(in.GetButton("Jump"));
  EXPECT_FALSE(in.GetButtonDown("Jump")) << "held is not pressed again";
  in.SetPadButton(PadButton::kSouth, true);
  in.SetKey(Key::kSpace, false);
  in.Update(0.016f);
  EXPECT_FALSE(in.GetButtonDown("Jump")) << "the pad took over while the key was released: still held";
  in.SetPadButton(PadButton::kSouth, false);
  in.SetPadStickX(-0.6f);
  in.Update(0.016f);
  EXPECT_TRUE(in.GetButtonUp("Jump"));
  EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), -0.6f) << "a stick is read directly";
  in.SetPadStickX(0.1f);
  in.Update(0.016f);
  EXPECT_FLOAT_EQ(in.GetAxisRaw("Horizontal"), 0) << "inside the dead zone";
}

TEST(Input, ReleaseAllForgetsHeldKeysAndPointersArriveInOrderOncePerFrame) {
  Input in;
  in.SetKey(Key::kRight, true);
  in.QueuePointer({1, PointerPhase::kDown, {10, 10}});
  in.QueuePointer({2, PointerPhase::kDown, {50, 10}});
  in.Update(0.5f);
  ASSERT_EQ(in.Pointers().size(), 2u);
  EXPECT_EQ(in.Pointers()[1].id, 2);
  in.ReleaseAll();
  in.Update(0.5f);
  EXPECT_TRUE(in.Pointers().empty());
  EXPECT_FALSE(in.GetKey(Key::kRight));
  in.Update(0.5f);
  EXPECT_EQ(in.GetAxis("Horizontal"), 0) << "nothing keeps rolling after focus comes back";
}
