// Hints in the world: they speak to the device the player used last and name the bindings in use.
#include <gtest/gtest.h>

#include <string>

#include "elements/LevelFixture.h"
#include "engine/input/Input.h"
#include "src/elements/Hint.h"
#include "src/player/GameActions.h"

namespace {

using namespace elements_testing;

class Hints : public LevelFixture {
 protected:
  // The static empty string gives the returned reference something lasting to point at when the
  // object is missing. MapObject has then already failed the test, and the text comparison fails
  // too instead of dereferencing null.
  const std::string& TextOf(const std::string& name) {
    static const std::string none;
    engine::SceneObject* object = MapObject(name);
    return object ? object->GetComponent<sparkroll::Hint>()->Text() : none;
  }
  // The tick between press and release lets a step see the key held, and the one after lets a step
  // see it up again.
  void PressKey(engine::Key key) {
    rt().GetInput().SetKey(key, true);
    Ticks(1);
    rt().GetInput().SetKey(key, false);
    Ticks(1);
  }
};

TEST_F(Hints, TheTextFollowsTheLastDeviceAndTheBindingsInUse) {
  StartLevel(Point("hint", 2, 3, {{"move", "string", "roll"}}, "roll") + "," +
             Point("hint", 8, 3, {{"move", "string", "jump"}}, "jump"));
  Ticks(1);
  EXPECT_EQ(TextOf("roll"), "← / A  and  → / D  to roll") << "keys until another device is used";
  EXPECT_EQ(TextOf("jump"), "SPACE to jump");

  engine::Input& input = rt().GetInput();
  input.SetPadButton(engine::PadButton::kSouth, true);
  Ticks(1);
  input.SetPadButton(engine::PadButton::kSouth, false);
  Ticks(1);
  EXPECT_EQ(TextOf("roll"), "D-PAD ← / D-PAD → or the stick to roll");
  EXPECT_EQ(TextOf("jump"), "A to jump");

  input.QueuePointer({1, engine::PointerPhase::kDown, {100, 100}});
  Ticks(1);
  input.QueuePointer({1, engine::PointerPhase::kUp, {100, 100}});
  Ticks(1);
  EXPECT_EQ(TextOf("roll"), "Hold the left or right half of the screen to roll");
  EXPECT_EQ(TextOf("jump"), "Hold one side and tap the other to jump");

  // The bindings are edited as a copy, so nothing changes until SetBindings hands them back. Slot
  // 1 is the second place of the action, which keeps SPACE in front and gives "SPACE / W".
  engine::InputBindings bindings = input.Bindings();
  bindings.BindKey(sparkroll::kActionJump, 1, engine::Key::kW);
  input.SetBindings(bindings);
  // Touch was the last device used, so a key has to be pressed before the hint shows key names
  // again.
  PressKey(engine::Key::kW);
  EXPECT_EQ(TextOf("jump"), "SPACE / W to jump") << "a new binding shows at once";
}

}  // namespace
