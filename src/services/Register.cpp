/*
 * Describes three components to the registry under fixed names, with the members that can be
 * reached by name. Fields expose data such as clips and themes, operations expose calls.
 */
#include "src/services/Register.h"

#include "engine/core/Registry.h"
#include "src/services/InterfaceSounds.h"
#include "src/services/MusicPlayer.h"
#include "src/services/SoundManager.h"

namespace sparkroll {

void RegisterServiceComponents(engine::Registry& registry) {
  // Names differ by case: "jump" is the clip and "Jump" the call that plays it. A value given to
  // "source" does not last, since the kept manager's OnCreate replaces it with its own object's
  // audio source.
  registry.Add<SoundManager>("SoundManager")
      .Field("source", &SoundManager::source)
      .Field("jump", &SoundManager::jump)
      .Field("bonus", &SoundManager::bonus)
      .Field("checkpoint", &SoundManager::checkpoint)
      .Field("die", &SoundManager::die)
      .Field("pause", &SoundManager::pause)
      .Field("unpause", &SoundManager::unpause)
      .Field("win", &SoundManager::win)
      .Field("bounced", &SoundManager::bounced)
      .Operation("Jump", &SoundManager::Jump)
      .Operation("Bounced", &SoundManager::Bounced)
      .Operation("Bonus", &SoundManager::Bonus)
      .Operation("Checkpoint", &SoundManager::Checkpoint)
      .Operation("Die", &SoundManager::Die)
      .Operation("Pause", &SoundManager::Pause)
      .Operation("UnPause", &SoundManager::UnPause)
      .Operation("Win", &SoundManager::Win);
  // No operations here: the player acts through its frame hook and the ad events.
  registry.Add<MusicPlayer>("MusicPlayer")
      .Field("menu_theme", &MusicPlayer::menu_theme)
      .Field("world_themes", &MusicPlayer::world_themes);
  registry.Add<InterfaceSounds>("InterfaceSounds")
      .Field("click", &InterfaceSounds::click)
      .Field("tick", &InterfaceSounds::tick);
}

}  // namespace sparkroll
