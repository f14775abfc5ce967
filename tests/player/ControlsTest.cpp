// The two input paths of the ball: the on-screen buttons (broadcast messages to the ball, the
// two-button jump gesture, the arrows) and the keyboard and gamepad through CheckInput, together.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Input.h"
#include "player/BallFixture.h"
#include "src/player/ScreenMoveController.h"

using ball_testing::BallFixture;
using ball_testing::CountPlayed;

namespace {

// Arrows stand as the level scenes give them before the first press; scene preparation by the game
// manager finds them, as in a level.
const char* kControls = R"(,
  {"template": "managers/gamemanager", "name": "GameManager"},
  {"name": "UI", "children": [{"name": "controls", "children": [
    {"name": "left", "children": [{"name": "Image", "rotation": -90}]},
    {"name": "right", "children": [{"name": "Image", "rotation": 90}]}]}]})";

class ControlsTest : public BallFixture {
 public:
  void Start() {
    WriteTemplate("managers/gamemanager", testing_support::ReadAsset("prefabs/managers/gamemanager.json"));
    StartBall(kControls);
  }
  void Send(const char* message) { ASSERT_TRUE(BallObject().BroadcastMessage(message)); }
  float LeftArrow() { return engine::Find("UI/controls/left/Image")->Rotation(); }
  float RightArrow() { return engine::Find("UI/controls/right/Image")->Rotation(); }
  sparkroll::ScreenMoveController& Pad() {
    return *BallObject().GetComponent<sparkroll::ScreenMoveController>();
  }
  engine::Input& In() { return rt().GetInput(); }
};

TEST_F(ControlsTest, SecondButtonJumpsOnceInEitherOrderAndArrowsShowIt) {
  struct Order {
    const char *first_down, *second_down, *second_up;
    float (ControlsTest::*first_arrow)();   // the arrow of the first button, turned by the second press
    float (ControlsTest::*second_arrow)();  // the arrow of the second button, turned by the first press
    float first_rest, second_rest;
  };
  const Order orders[] = {
      {"LeftUIDown", "RightUIDown", "RightUIUp", &ControlsTest::LeftArrow, &ControlsTest::RightArrow, -90,
       90},
      {"RightUIDown", "LeftUIDown", "LeftUIUp", &ControlsTest::RightArrow, &ControlsTest::LeftArrow, 90, -90},
  };
  for (const auto& o : orders) {
    SCOPED_TRACE(o.first_down);
    Start();
    Ball().jumps_max = 2;
    Ball().jumps_left = 2;

    Send(o.first_down);
    EXPECT_EQ(Ball().jumps_left, 2) << "one button alone does not jump";
    EXPECT_FLOAT_EQ((this->*o.second_arrow)(), 180);
    EXPECT_FLOAT_EQ((this->*o.first_arrow)(), o.first_rest);

    Send(o.second_down);
    EXPECT_EQ(Ball().jumps_left, 1) << "the jump fires within the press itself";
    EXPECT_EQ(CountPlayed("sounds/jump"), 1);
    EXPECT_FLOAT_EQ((this->*o.first_arrow)(), 180);

    Ticks(20);
    EXPECT_EQ(Ball().jumps_left, 1) << "holding both is one jump, not a stream";
    EXPECT_NEAR(Body().Velocity().x, 0, 1e-4f) << "both held: no net steering";

    Send(o.second_up);
    EXPECT_FLOAT_EQ((this->*o.first_arrow)(), o.first_rest);
    EXPECT_EQ(Ball().jumps_left, 1) << "releasing does nothing";
    Send(o.second_down);
    EXPECT_EQ(Ball().jumps_left, 0) << "release and press again: a second jump";
    EXPECT_EQ(CountPlayed("sounds/jump"), 2);
    Send(o.second_up);
    Send(o.second_down);
    EXPECT_EQ(CountPlayed("sounds/jump"), 2) << "no jump left";

    Send("LeftUIUp");
    Send("RightUIUp");
    EXPECT_FLOAT_EQ(LeftArrow(), -90);
    EXPECT_FLOAT_EQ(RightArrow(), 90);
    EXPECT_FALSE(Pad().left_pressed);
    EXPECT_FALSE(Pad().right_pressed);
  }
}

TEST_F(ControlsTest, HoldingOneButtonRollsThatWay) {
  struct Case {
    const char *down, *up;
    float direction;
  };
  const Case cases[] = {{"RightUIDown", "RightUIUp", 1}, {"LeftUIDown", "LeftUIUp", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.down);
    Start();
    Send(c.down);
    Ticks(40);
    EXPECT_GT(Body().Velocity().x * c.direction, 2);
    EXPECT_GT(BallObject().Position().x * c.direction, 0.3f);
    EXPECT_EQ(Ball().jumps_left, 1);
    Send(c.up);
  }
}

TEST_F(ControlsTest, WhilePausedButtonsSetFlagsAndArrowsButNothingMoves) {
  Start();
  Ball().Pause();
  Send("LeftUIDown");
  Send("RightUIDown");
  EXPECT_TRUE(Pad().left_pressed);
  EXPECT_TRUE(Pad().right_pressed);
  EXPECT_FLOAT_EQ(LeftArrow(), 180);
  EXPECT_FLOAT_EQ(RightArrow(), 180);
  Send("RightUIUp");
  Ticks(30);
  EXPECT_EQ(Ball().jumps_left, 1);
  EXPECT_NEAR(BallObject().Position().x, 0, 1e-4f);
  EXPECT_FLOAT_EQ(LeftArrow(), -90);
}

TEST_F(ControlsTest, AxisPushesMinusItsValueEachFrameAndJumpButtonJumpsOnItsEdge) {
  Start();
  LiftIntoAir();
  Ball().jumps_left = 1;
  In().SetPadStickX(0.5f);
  Ticks(2);  // the frame reads the stick; the next frame's tick pushes once, ahead of its step
  const float push = 0.5f * 15 * 0.33f * engine::Time::FixedDelta() / Body().mass;
  EXPECT_NEAR(Body().Velocity().x, push, push * 0.005f)
      << "Move(-0.5): a push to the right in the air, less one step of damping";
  EXPECT_FLOAT_EQ(Ball().velocity, Body().Velocity().Length());

  In().SetKey(engine::Key::kSpace, true);
  const float vy = Body().Velocity().y;
  Ticks(1);
  EXPECT_EQ(Ball().jumps_left, 0);
  EXPECT_EQ(CountPlayed("sounds/jump"), 1);
  EXPECT_GT(Body().Velocity().y, vy + 5.5f / Body().mass - 1) << "an air jump, less one tick of gravity";
  Ball().jumps_left = 1;
  Ticks(5);
  EXPECT_EQ(Ball().jumps_left, 1) << "a held button jumps only when it goes down";
  In().SetKey(engine::Key::kSpace, false);
  Ticks(1);
  In().SetKey(engine::Key::kSpace, true);
  Ticks(1);
  EXPECT_EQ(Ball().jumps_left, 0);
}

TEST_F(ControlsTest, KeyboardAndOnScreenButtonsWorkAtTheSameTime) {
  Start();
  In().SetPadStickX(1);  // right: Move(-1)
  Send("LeftUIDown");    // Move(1), the same frames
  Ticks(40);
  EXPECT_NEAR(Body().Velocity().x, 0, 1e-3f) << "the two paths cancel only if both act";
  Send("LeftUIUp");
  Ticks(40);
  EXPECT_GT(Body().Velocity().x, 2) << "the stick alone rolls right";

  In().SetPadStickX(0);
  Ball().jumps_left = 1;
  In().SetKey(engine::Key::kSpace, true);
  Send("RightUIDown");
  Send("LeftUIDown");  // a gesture jump and a key jump in the same frame, one jump left
  Ticks(1);
  EXPECT_EQ(CountPlayed("sounds/jump"), 1);
  EXPECT_EQ(Ball().jumps_left, 0);
}

}  // namespace
