/*
 * Plays short clips through SDL_mixer and keeps going without sound when no device opens. The
 * device is opened in the constructor, or, when deferred, by whichever comes first of the second
 * Render and the first audible Play; both go through OpenDevice, which falls back to the dummy
 * driver. Play then turns a clip into a cached chunk through Slot and picks a channel for it.
 * Volume and mute are stored here and pushed to the mixer, so they may be set before it is open.
 */
#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/MixerLibrary.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kChunkFrames = 1024;

}  // namespace

AudioSystem::AudioSystem(bool silent, bool deferred) : deferred_(deferred && !silent) {
  if (!deferred_) OpenDevice(silent);
}

void AudioSystem::Render() {
  // The second render step comes after the first frame was presented, whatever order the systems run in.
  if (deferred_ && ++renders_ >= 2) OpenDevice(false);
}

void AudioSystem::OpenDevice(bool silent) {
  // Cleared before the attempt, so a failed opening is not tried again by later frames or sounds.
  deferred_ = false;
  std::string why;
  if (!silent) {
    if (Open(nullptr, why)) {
      Log::Info("audio: playing on the '" + driver_ + "' driver");
      return;
    }
    Log::Info("audio: no sound device (" + why + "); running silently");
  }
  if (!Open("dummy", why)) Log::Warning("audio: even the dummy driver failed (" + why + "); no sound at all");
}

// Chunks go first, while the mixer is still open, then the mixer, then SDL's audio subsystem
// beneath it.
AudioSystem::~AudioSystem() {
  // Freeing a chunk halts the channels that play it.
  for (auto& clip : clips_)
    if (clip.chunk) mixer_->FreeChunk(clip.chunk);
  if (open_) mixer_->CloseAudio();
  if (sdl_audio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioSystem::Open(const char* forced_driver, std::string& why) {
  // The override beats SDL_AUDIODRIVER from the environment; it is reset at once so that it does not
  // outlive this attempt.
  if (forced_driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, forced_driver, SDL_HINT_OVERRIDE);
  const bool initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (forced_driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (!initialised) {
    why = SDL_GetError();
    return false;
  }
  mixer_ = Mixer(why);
  if (!mixer_ || mixer_->OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kChunkFrames) != 0) {
    if (mixer_) why = SDL_GetError();
    // Balances the successful SDL_InitSubSystem above, so the dummy attempt starts audio afresh.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  mixer_->AllocateChannels(kChannels);
  sdl_audio_ = open_ = true;
  ApplyVolume();
  const char* driver = SDL_GetCurrentAudioDriver();
  driver_ = driver ? driver : "";
  return true;
}

int AudioSystem::Slot(const AudioClipRef& clip) {
  const int cached = clip.handle;
  // The handle is only a hint: the path must match too, since a clip may be given another path
  // while keeping its old slot.
  if (cached >= 0 && cached < static_cast<int>(clips_.size()) &&
      clips_[static_cast<size_t>(cached)].path == clip.path)
    return cached;
  for (size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].path == clip.path) return clip.handle = static_cast<int>(i);

  Clip loaded{clip.path, nullptr};
  const std::string file = World::Current().Require<Resources>().Locate(clip.path, {".wav", ".ogg"});
  if (file.empty())
    Log::Warning("audio: no sound file for clip '" + clip.path + "'");
  else if (!(loaded.chunk = mixer_->LoadWAV_RW(SDL_RWFromFile(file.c_str(), "rb"), 1)))
    Log::Warning("audio: cannot read '" + file + "': " + SDL_GetError());
  // Stored even when loading failed: the null chunk stops a second lookup and warning.
  clips_.push_back(std::move(loaded));
  return clip.handle = static_cast<int>(clips_.size() - 1);
}

void AudioSystem::SetVolume(float volume, bool muted) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  muted_ = muted;
  ApplyVolume();
}

void AudioSystem::ApplyVolume() const {
  // A volume of 0.5 becomes 64 of SDL_mixer's 128.
  if (open_) mixer_->MasterVolume(muted_ ? 0 : static_cast<int>(std::lround(volume_ * MIX_MAX_VOLUME)));
}

float AudioSystem::MixerVolume() const {
  if (!open_) return muted_ ? 0.0f : volume_;
  return static_cast<float>(mixer_->MasterVolume(-1)) / MIX_MAX_VOLUME;
}

void AudioSystem::Play(const AudioClipRef& clip, float volume) {
  if (muted_ || volume_ <= 0) return;
  if (deferred_ && clip) OpenDevice(false);
  if (!open_ || !clip) return;
  Mix_Chunk* chunk = clips_[static_cast<size_t>(Slot(clip))].chunk;
  if (!chunk) return;
  int channel = -1;
  for (int i = 0; i < kChannels && channel < 0; ++i)
    if (!mixer_->Playing(i)) channel = i;
  // GroupOldest gives -1 if every channel has finished since the loop, hence the floor of 0.
  if (channel < 0) channel = std::max(mixer_->GroupOldest(-1), 0);
  // Set on every play, because a channel keeps the volume of its previous sound.
  mixer_->Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  if (mixer_->PlayChannelTimed(channel, chunk, 0, -1) < 0)
    Log::Warning("audio: cannot play '" + clip.path + "': " + SDL_GetError());
}

int AudioSystem::PlayingCount() const {
  return open_ ? mixer_->Playing(-1) : 0;
}

}  // namespace engine
