// The game's eight sound effects, played as one-shots on the manager's own audio source so that they
// overlap and none cuts another off. One instance lives for the whole process (persistent object).
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace sparkroll {

class SoundManager : public engine::Component {
 public:
  /// The kept manager; absent until the first one's creation hook, and again once it is destroyed.
  static inline engine::Ref<SoundManager> instance;

  /// The audio source on the manager's own object; taken in the creation hook.
  engine::Ref<engine::AudioSource> source;
  // The clips, set on the template ("sounds/jump", ...); an empty one is silent.
  /// Played by Jump.
  engine::AudioClipRef jump;
  /// Played by Bonus.
  engine::AudioClipRef bonus;
  /// Played by Checkpoint.
  engine::AudioClipRef checkpoint;
  /// Played by Die.
  engine::AudioClipRef die;
  /// Played by Pause.
  engine::AudioClipRef pause;
  /// Played by UnPause.
  engine::AudioClipRef unpause;
  /// Played by Win.
  engine::AudioClipRef win;
  /// Played by Bounced.
  engine::AudioClipRef bounced;

  /// Single-instance rule; a duplicate destroys its object and takes no source.
  void OnCreate() override;

  /// After the ball's jump impulse.
  void Jump();
  /// When the ball lands after having been off the ground.
  void Bounced();
  /// When a jump pickup is collected.
  void Bonus();
  /// When a checkpoint is reached for the first time.
  void Checkpoint();
  /// When the ball dies.
  void Die();
  /// When the ball is paused (pause button, death).
  void Pause();
  /// When the player resumes.
  void UnPause();
  /// When the level is finished.
  void Win();

 private:
  void Play(const engine::AudioClipRef& clip);
};

}  // namespace sparkroll
