// Contacts and ray queries on real Box2D worlds built from scene files.
#include <gtest/gtest.h>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Tallies the contact callbacks its object receives. The counts only go up, so a test that asks
// whether stays are still arriving has to compare two readings.
struct ContactCounter : Component {
  int enters = 0, stays = 0, collisions = 0;
  void OnTriggerEnter(Collider2D&) override { ++enters; }
  void OnTriggerStay(Collider2D&) override { ++stays; }
  void OnCollisionEnter(const Collision2D&) override { ++collisions; }
};

class PhysicsTest : public testing_support::EngineFixture {
 protected:
  // Takes the scene's objects as comma-separated JSON. ContactCounter has to be registered between
  // starting the runtime and loading, because the scene text names it as a component type. A
  // failed ASSERT here leaves only this helper, not the test that called it.
  void Start(const std::string& objects) {
    StartRuntime({{"P", R"({"objects": [)" + objects + "]}"}});
    rt().GetRegistry().Add<ContactCounter>("ContactCounter");
    ASSERT_TRUE(rt().LoadSceneNow("P"));
  }
  // Dereferences both lookups unchecked, so the named object must still exist and carry a
  // ContactCounter.
  ContactCounter& Counter(const char* name) { return *Find(name)->GetComponent<ContactCounter>(); }
};

// Sizes are full extents around the position: centre -0.5 and height 1 put the top face at y = 0,
// and the floor runs from x = -20 to 20.
const char* kFloor = R"({"name": "floor", "position": [0, -0.5], "layer": "Ground",
                         "components": [{"type": "BoxCollider2D", "size": [40, 1]}]})";

// `extra_components` is pasted after the last entry of the component array, so a non-empty value
// must begin with a comma. With radius 0.5 the ball rests on the floor at y = 0.5.
std::string Ball(float x, float y, const std::string& extra_components = "") {
  return R"({"name": "ball", "position": [)" + std::to_string(x) + ", " + std::to_string(y) +
         R"(], "layer": "Player",
    "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.5}, {"type": "ContactCounter"})" +
         extra_components + "]}";
}

// The position is the centre: Zone(0, 1, 4, 3) covers y from -0.5 to 2.5, so a ball resting on the
// floor stays inside it.
std::string Zone(float x, float y, float w, float h) {
  return R"({"name": "zone", "position": [)" + std::to_string(x) + ", " + std::to_string(y) + R"(],
    "components": [{"type": "BoxCollider2D", "is_trigger": true, "size": [)" +
         std::to_string(w) + ", " + std::to_string(h) + R"(]}, {"type": "ContactCounter"}]})";
}

TEST_F(PhysicsTest, TriggerEnterAndStayTable) {
  struct Case {
    const char* name;
    std::string objects;
    int frames;
    const char* destroy;  // object destroyed after 30 frames, or nullptr
    int enters;
    bool stays_continue;  // still receiving stays at the end
  };
  const Case cases[] = {
      // Falls through a thin zone with no floor below: one enter, a few stays, then silence.
      {"pass through", Ball(0, 3) + "," + Zone(0, 0, 4, 0.5f), 120, nullptr, 1, false},
      // Comes to rest inside a tall zone standing on the floor.
      {"stop inside", std::string(kFloor) + "," + Ball(0, 1) + "," + Zone(0, 1, 4, 3), 120, nullptr, 1, true},
      // A ball with two fixtures enters once.
      {"two fixtures",
       std::string(kFloor) + "," +
           Ball(0, 1, R"(, {"type": "CircleCollider2D", "radius": 0.3, "offset": [0.1, 0]})") + "," +
           Zone(0, 1, 4, 3),
       120, nullptr, 1, true},
      // The zone is destroyed while the ball rests inside: no more events, no crash.
      {"zone destroyed inside", std::string(kFloor) + "," + Ball(0, 1) + "," + Zone(0, 1, 4, 3), 120, "zone",
       1, false},
      {"ball destroyed inside", std::string(kFloor) + "," + Ball(0, 1) + "," + Zone(0, 1, 4, 3), 120, "ball",
       1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.objects);
    // Held as a Ref so that it can be tested once the zone may be gone. When the zone was
    // destroyed the checks below are skipped, and the case passes by running to its end.
    Ref<SceneObject> zone(Find("zone"));
    Frames(30);
    if (c.destroy) Destroy(Find(c.destroy));
    // The run is split as 30 + (120 - 31) + 1 = 120 frames. The last frame runs alone, so any
    // growth over `stays_before` is a stay received in that frame and not an older one.
    Frames(c.frames - 31);
    const int stays_before = zone ? Counter("zone").stays : 0;
    Frames(1);
    if (zone) {
      EXPECT_EQ(Counter("zone").enters, c.enters);
      EXPECT_EQ(Counter("zone").stays > stays_before, c.stays_continue);
      if (!c.destroy) {
        EXPECT_GT(Counter("zone").stays, 0);
      }
      // In the case that destroys the ball there is no counter left to read on its side.
      if (Find("ball")) {
        EXPECT_EQ(Counter("ball").enters, c.enters) << "both sides hear the enter";
      }
    }
  }
}

TEST_F(PhysicsTest, CollisionEnterOncePerTouchWithNormalAndBothSides) {
  Start(std::string(kFloor) + "," +
        R"({"name": "floor_probe", "components": [{"type": "ContactCounter"}]},)" + Ball(0, 2));
  // The shared floor text has no counter, so one is added after loading; without it
  // Counter("floor") would dereference null.
  Find("floor")->AddComponent<ContactCounter>();
  Frames(120);
  // A bounce may part the two and make them touch again, so the number of touches is left open;
  // the next check holds both sides to the same number.
  EXPECT_GE(Counter("ball").collisions, 1);
  EXPECT_EQ(Counter("ball").collisions, Counter("floor").collisions);
  EXPECT_EQ(Counter("ball").enters, 0) << "solid contacts are not triggers";
}

TEST_F(PhysicsTest, RaycastHonoursTheMaskAndRaycastAllIncludesTriggers) {
  Start(
      std::string(kFloor) + "," + Zone(0, 2, 2, 1) + "," +
      R"({"name": "wall", "position": [0, 4], "components": [{"type": "BoxCollider2D", "size": [2, 0.5]}]})");
  Frames(1);
  const LayerMask ground = LayerMask::Of(3);
  const Vec2 down{0, -1};
  auto hit = Physics2D::Raycast({0, 6}, down, 10, ground);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->Owner().Name(), "floor") << "the wall above is not on the ground layer";
  EXPECT_NEAR(hit->point.y, 0, 1e-4);
  EXPECT_NEAR(hit->distance, 6, 1e-4);

  auto any = Physics2D::Raycast({0, 6}, down, 10);
  ASSERT_TRUE(any);
  EXPECT_EQ(any->collider->Owner().Name(), "wall");
  // The ray ends at 6 - 1.5 = 4.5, and the wall's top is at 4 + 0.25 = 4.25.
  EXPECT_FALSE(Physics2D::Raycast({0, 6}, down, 1.5f)) << "too short to reach the wall";
  // Starting at 3.5 puts the origin under the wall, whose bottom is at 3.75, so the zone's top at
  // 2.5 is the nearest surface. The empty mask filters out nothing here.
  auto with_triggers = Physics2D::Raycast({0, 3.5f}, down, 10, {}, true);
  ASSERT_TRUE(with_triggers);
  EXPECT_EQ(with_triggers->collider->Owner().Name(), "zone");

  // The hits are expected nearest first, and the trigger zone is among them without a flag being
  // passed.
  auto all = Physics2D::RaycastAll({0, 6}, down, 10);
  std::vector<std::string> names;
  for (const auto& h : all) names.push_back(h.collider->Owner().Name());
  EXPECT_EQ(names, (std::vector<std::string>{"wall", "zone", "floor"}));
  Find("zone")->SetActive(false);
  EXPECT_EQ(Physics2D::RaycastAll({0, 6}, down, 10).size(), 2u) << "an inactive collider is not hit";
}

TEST_F(PhysicsTest, BodiesFollowActivationAndHandMovedBodiesTeleport) {
  Start(std::string(kFloor) + "," + Ball(0, 1));
  Frames(30);
  SceneObject* ball = Find("ball");
  auto* rb = ball->GetComponent<Rigidbody2D>();
  // The mask picks the ball's layer and leaves out the floor below it, so a hit or a miss here
  // speaks for the ball alone.
  ASSERT_TRUE(Physics2D::Raycast({0, 5}, {0, -1}, 10, LayerMask::Of(6)));
  const float y = ball->Position().y;
  ball->SetActive(false);
  // No frame runs after the deactivation: the body must leave the queries at once.
  EXPECT_FALSE(Physics2D::Raycast({0, 5}, {0, -1}, 10, LayerMask::Of(6)));
  Frames(30);
  ball->SetActive(true);
  // Read before the next frame, so that any difference could only come from the 30 frames spent
  // inactive.
  EXPECT_NEAR(ball->Position().y, y, 1e-5) << "a disabled body does not fall";
  rb->AddForce({3, 0}, ForceMode::kImpulse);
  Frames(1);
  EXPECT_GT(rb->Velocity().x, 0.5f);

  Find("ball")->SetPosition({5, 3, 0});
  Frames(1);
  // The velocity survives the move, so one step of it is added to the new x. A body that ignored
  // the transform would still be near x = 0.
  EXPECT_NEAR(Find("ball")->Position().x, 5 + rb->Velocity().x * Time::kFixedStep, 0.2f)
      << "moving the transform teleports";
}

TEST_F(PhysicsTest, RotatedSceneryMovesAsAKinematicBody) {
  Start(
      R"({"name": "plank", "position": [0, 0], "components": [{"type": "BoxCollider2D", "size": [6, 0.4]}]})");
  Frames(1);
  Find("plank")->SetRotation(30);
  Frames(2);
  // At x = 2 the tilted centre line is at tan(30) * 2 = 1.155, and half the thickness measured
  // vertically adds 0.2 / cos(30) = 0.231, so the top is met near 1.386.
  auto hit = Physics2D::Raycast({2, 5}, {0, -1}, 10);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, std::tan(30 * kDegToRad) * 2 + 0.2f / std::cos(30 * kDegToRad), 0.05f);
}

TEST_F(PhysicsTest, SceneryMovedThroughAnAncestorFollowsEachMoveAndStaysBetweenThem) {
  Start(R"({"name": "holder", "children": [{"name": "arm", "children": [
             {"name": "plank", "components": [{"type": "BoxCollider2D", "size": [6, 0.4]}]}]}]})");
  struct Move {
    const char* what;
    const char* object;
    Vec3 position;
    float surface_y;  // top of the plank under x = 0
  };
  // The rows build on each other and positions are world ones. With the holder at 2, putting the
  // arm at 3 leaves it 1 above; dropping the holder to -1 then takes the arm to 0 and the plank's
  // top to 0.2. The row without an object only lets time pass, which would show a body that kept
  // drifting after its move.
  const Move moves[] = {
      {"the grandparent rises", "holder", {0, 2, 0}, 2.2f},
      {"still there a while later", nullptr, {}, 2.2f},
      {"the parent rises too", "holder/arm", {0, 3, 0}, 3.2f},
      {"the grandparent drops, the parent with it", "holder", {0, -1, 0}, 0.2f},
  };
  Frames(3);
  for (const Move& m : moves) {
    SCOPED_TRACE(m.what);
    if (m.object) Find(m.object)->SetPosition(m.position);
    Frames(10);
    auto hit = Physics2D::Raycast({0, 8}, {0, -1}, 20);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, m.surface_y, 0.01f);
  }
}

TEST_F(PhysicsTest, ABodyMovedWhileSwitchedOffIsWhereItsObjectIsOnceBackOn) {
  Start(R"({"name": "wall", "components": [{"type": "Rigidbody2D", "body_type": "static"},
             {"type": "BoxCollider2D", "size": [1, 6]}]})");
  Frames(3);
  auto* body = Find("wall")->GetComponent<Rigidbody2D>();
  body->SetEnabled(false);
  Find("wall")->SetPosition({5, 0, 0});
  Frames(3);
  body->SetEnabled(true);
  Frames(2);
  // The wall is 1 wide, so at x = 5 its left face is at 4.5. A body left at its old place would be
  // hit at -0.5.
  auto hit = Physics2D::Raycast({-8, 0}, {1, 0}, 20);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.x, 4.5f, 0.01f) << "the wall was moved while off, and no step looked at it since";
}

// Moves its object along x by `step` every physics tick, as level movers do.
struct Mover : Component {
  float step = 0.02f;
  void OnPhysicsTick() override { Owner().SetPosition(Owner().Position() + Vec3{step, 0, 0}); }
};

TEST_F(PhysicsTest, MovingSceneryOutOfReachSleepsAndIsWhereItsObjectIsForARayOrABall) {
  Start(std::string(kFloor) + "," + Ball(0, 0.5f) + R"(,
        {"name": "platform", "position": [30, 1], "components": [{"type": "BoxCollider2D", "size": [2, 0.2]}]})");
  rt().GetRegistry().Add<Mover>("Mover");
  SceneObject* platform = Find("platform");
  Mover& mover = platform->AddComponent<Mover>();
  Frames(30);
  EXPECT_EQ(rt().Physics().DormantCount(), 1) << "nothing can reach the platform";

  // It fell asleep at x = 30 (29 to 31) and its object went on: a ray meets it only where it is now.
  const float x = platform->Position().x;
  // The two rays rely on this distance. Past 30.3, x + 0.9 lies beyond 31, the old right edge, and
  // the platform's left edge x - 1 lies beyond 29.1, so neither ray can be answered alike by the
  // old place and the new.
  ASSERT_GT(x, 30.3f);
  auto hit = Physics2D::Raycast({x + 0.9f, 5}, {0, -1}, 10);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 1.1f, 1e-3f) << "where the object is";
  EXPECT_FALSE(Physics2D::Raycast({29.1f, 5}, {0, -1}, 10)) << "nothing left where it fell asleep";

  // Asleep still, it moves on and stops; a ball dropped onto where it is now lands on it.
  Frames(30);
  mover.SetEnabled(false);
  Frames(10);
  SceneObject* ball = Find("ball");
  // The offset of 0.8 is inside the half-width of 1, near the edge that leads the platform's
  // travel.
  ball->SetPosition({platform->Position().x + 0.8f, 2.5f, 0});
  Frames(40);
  EXPECT_EQ(rt().Physics().DormantCount(), 0) << "the ball woke it";
  EXPECT_NEAR(ball->Position().y, 1.6f, 0.05f) << "standing on it";

  // And it carries the ball as any moving platform does.
  ball->SetPosition({platform->Position().x, 1.6f, 0});
  mover.SetEnabled(true);
  // Gives friction time to spin the ball up, so that the distance is measured at its steady speed.
  Frames(6);
  const float from = ball->Position().x;
  // For a uniform disc, friction that gives the centre a speed v gives the rim 2v. Slipping ends
  // when v + 2v equals the platform's speed of 1, so v = 1/3.
  Frames(60);
  // Friction on a platform moving at one unit a second: a rolling disc takes a third of its speed.
  EXPECT_NEAR(ball->Position().x - from, 1.0f / 3, 0.02f) << "carried by the platform";
  EXPECT_NEAR(ball->Position().y, 1.6f, 0.05f);
}

TEST_F(PhysicsTest, ConcavePolygonsAndChainsHoldTheBall) {
  // A U-shaped cup (concave, 8 points) and a polyline slope: the ball settles inside the cup and on the line.
  Start(R"({"name": "cup", "components": [{"type": "PolygonCollider2D", "points":
              [[-2, 0], [2, 0], [2, 2], [1.5, 2], [1.5, 0.5], [-1.5, 0.5], [-1.5, 2], [-2, 2]]}]},
           {"name": "line", "position": [10, 0], "components": [{"type": "EdgeCollider2D", "points": [[-3, 1], [0, 0], [3, 1]]}]},
           {"name": "ball", "position": [0, 3], "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.4}]},
           {"name": "ball2", "position": [10.5, 3], "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.4}]})");
  Frames(240);
  const Vec3 a = Find("ball")->Position(), b = Find("ball2")->Position();
  // The radius of 0.4 on top of the floor at 0.5 gives 0.9. A solid hull of the outline would fill
  // the cup and hold the ball at its rim.
  EXPECT_NEAR(a.y, 0.9f, 0.02f) << "resting on the cup's floor at 0.5";
  // The inner walls are at -1.5 and 1.5, so the ball's centre can reach about 1.1 to either side.
  EXPECT_LT(std::fabs(a.x), 1.2f) << "held between the walls";
  EXPECT_NEAR(b.x, 10, 0.3f) << "rolled into the dip of the chain";
  // Resting in the dip puts the centre near 0.42, so anything under 0.3 means it sank through the
  // line.
  EXPECT_GT(b.y, 0.3f);
}

}  // namespace

TEST_F(PhysicsTest, BodiesLeftAfterOthersAreDestroyedStillFollowTheirObjects) {
  // Eight planks; destroying every other one (and, past a quarter, the world's sweep of their entries)
  // must leave the rest moving with their objects.
  std::string planks;
  // Planks 2 wide stand 3 apart, so each ray below, cast at a plank's centre, can meet no
  // neighbour.
  for (int i = 0; i < 8; ++i)
    planks += (i ? "," : "") + std::string(R"({"name": "plank)") + std::to_string(i) + R"(", "position": [)" +
              std::to_string(i * 3) + R"(, 0], "components": [{"type": "BoxCollider2D", "size": [2, 0.4]}]})";
  Start(planks);
  Frames(1);
  const int bodies = rt().Physics().BodyCount();
  for (int i = 1; i < 8; i += 2) Destroy(Find(("plank" + std::to_string(i)).c_str()));
  Frames(1);
  EXPECT_EQ(rt().Physics().BodyCount(), bodies - 4);
  // Raising the survivors tells a body that follows its object, with its top at 2.2, from one left
  // behind at 0.2.
  for (int i = 0; i < 8; i += 2) Find(("plank" + std::to_string(i)).c_str())->SetPosition({i * 3.0f, 2, 0});
  Frames(2);
  for (int i = 0; i < 8; ++i) {
    auto hit = Physics2D::Raycast({i * 3.0f, 5}, {0, -1}, 10);
    if (i % 2) {
      EXPECT_FALSE(hit) << "plank " << i << " is gone";
    } else {
      ASSERT_TRUE(hit) << "plank " << i;
      EXPECT_NEAR(hit->point.y, 2.2f, 0.05f) << "plank " << i << " moved with its object";
    }
  }
}
