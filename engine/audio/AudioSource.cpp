#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// The record is for tests and the developer screen; a run of hours must not grow it without end.
constexpr size_t kLogKeep = 4096;

std::vector<PlayedSound>& Store() {
  static std::vector<PlayedSound> played;
  return played;
}

}  // namespace

void AudioSource::PlayOneShot(const AudioClipRef& clip, float volume_scale) {
  if (!clip) return;
  const float level = volume * volume_scale;
  AudioLog::Record({clip.path, level, Time::FrameCount()});
  if (!World::HasCurrent()) return;
  if (auto* audio = World::Current().GetSystem<AudioSystem>()) audio->Play(clip, level);
}

const std::vector<PlayedSound>& AudioLog::Played() {
  return Store();
}

void AudioLog::Clear() {
  Store().clear();
}

void AudioLog::Record(PlayedSound sound) {
  auto& played = Store();
  // All the room at once: a sound played in a steady frame should not grow the log.
  if (played.capacity() < 2 * kLogKeep) played.reserve(2 * kLogKeep);
  if (played.size() >= 2 * kLogKeep) played.erase(played.begin(), played.begin() + kLogKeep);
  played.push_back(std::move(sound));
}

}  // namespace engine
