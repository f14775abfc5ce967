// The art of zones drawn at any size: copies of a sprite over the collider's box, the last ones cropped.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "src/Register.h"
#include "support/EngineFixture.h"

namespace {

class TiledSpriteTest : public testing_support::EngineFixture {};

TEST_F(TiledSpriteTest, CopiesFillTheBoxFromItsBottomLeftAndTheLastColumnIsCropped) {
  StartRuntime({{"S", R"({"objects": [{"name": "zone", "position": [10, 2], "components": [
      {"type": "BoxCollider2D", "size": [3, 4], "is_trigger": true},
      {"type": "TiledSprite", "sprite": "sprites/x", "size": [0, 0.64], "tile": [1.28, 0.64]}]}]})"}});
  sparkroll::RegisterGameComponents(rt());
  ASSERT_TRUE(rt().LoadSceneNow("S"));
  engine::DrawList list;
  // OnDraw is called directly, so the list holds this object's items and nothing else from a
  // frame.
  for (const auto& c : engine::Find("zone")->Components()) c->OnDraw(list);
  ASSERT_EQ(list.Items().size(), 3u) << "3 units of 1.28-wide copies, one row of the set height";
  const auto& last = list.Items()[2];
  // The box's left edge is 10 - 1.5 = 8.5, and the third copy starts two widths on, at 11.06.
  EXPECT_FLOAT_EQ(last.pose.position.x, 10 - 1.5f + 2 * 1.28f);
  EXPECT_FLOAT_EQ(last.pose.position.y, 2 - 0.32f) << "the set height, centred on the object";
  EXPECT_FLOAT_EQ(last.size.x, 3 - 2 * 1.28f);
  EXPECT_FLOAT_EQ(last.uv.w, (3 - 2 * 1.28f) / 1.28f) << "cropped, not squeezed";
  EXPECT_FLOAT_EQ(list.Items()[0].uv.w, 1);
}

}  // namespace
