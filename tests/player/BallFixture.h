// The real ball and sound manager templates on a flat floor of real Box2D physics. One frame of
// 0.02 s is exactly one physics tick, so tests can count ticks.
#pragma once

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"
#include "src/Register.h"
#include "src/player/PlayerMovement.h"
#include "support/EngineFixture.h"
#include "support/GameAssets.h"

namespace ball_testing {

inline int CountPlayed(const std::string& clip) {
  int n = 0;
  for (const auto& s : engine::AudioLog::Played()) n += s.clip == clip;
  return n;
}

class BallFixture : public testing_support::EngineFixture {
 public:
  /// Floor top at y = 0; the ball resting on it has its centre at y = 0.5. `extra` adds scene objects.
  void StartBall(const std::string& extra = "") {
    WriteTemplate("player/player", testing_support::ReadAsset("prefabs/player/player.json"));
    WriteTemplate("managers/soundmanager", testing_support::ReadAsset("prefabs/managers/soundmanager.json"));
    StartRuntime({{"Floor", R"({"objects": [
      {"name": "floor", "position": [0, -0.5], "layer": "Ground",
       "components": [{"type": "BoxCollider2D", "size": [400, 1]}]},
      {"template": "managers/SoundManager", "name": "SoundManager"},
      {"template": "player/Player", "name": "Player", "position": [0, 0.5]})" +
                                extra + "]}"}});
    sparkroll::RegisterGameComponents(rt());
    ASSERT_TRUE(rt().LoadSceneNow("Floor"));
    Ticks(10);
    ASSERT_TRUE(Ball().on_ground);
    engine::AudioLog::Clear();
  }
  void Ticks(int n) { Frames(n, engine::Time::kFixedStep); }
  engine::SceneObject& BallObject() { return *engine::Find("Player"); }
  sparkroll::PlayerMovement& Ball() { return *BallObject().GetComponent<sparkroll::PlayerMovement>(); }
  engine::Rigidbody2D& Body() { return *BallObject().GetComponent<engine::Rigidbody2D>(); }
  /// Puts the ball `height` above the floor at rest and lets one probe see that it is in the air.
  void LiftIntoAir(float height = 20) {
    BallObject().SetPosition({0, height, 0});
    Body().SetVelocity({0, 0});
    Ticks(1);
  }
  /// Ticks until `done` holds, at most `limit` ticks; returns the ticks taken (or -1).
  template <class Pred>
  int TicksUntil(Pred done, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return i;
      Ticks(1);
    }
    return done() ? limit : -1;
  }
};

}  // namespace ball_testing
