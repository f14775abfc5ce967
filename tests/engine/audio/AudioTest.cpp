// One-shots: recorded whether heard or not, overlapping on separate channels, and harmless with no
// sound device or no audio system at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// A sound manager in miniature: a clip field and an operation that plays it on the object's source.
struct Jingle : Component {
  AudioClipRef clip;
  // Needs an AudioSource on the same object, which both objects in the test scene have.
  void Ring() { Owner().GetComponent<AudioSource>()->PlayOneShot(clip); }
};

/// A silent 8-bit mono WAV of `seconds`, long enough that nothing ends while a test looks.
std::string SilentWav(int seconds) {
  // One byte per sample, so the sample count is also the size of the data: 10 seconds make 80000
  // bytes.
  const uint32_t rate = 8000, samples = rate * static_cast<uint32_t>(seconds);
  std::string w;
  auto u32 = [&w](uint32_t v) {
    // WAV numbers are little-endian. Shifting out the lowest byte first gives that order on any
    // host: 16 becomes 10 00 00 00 in hex.
    for (int i = 0; i < 4; ++i) w += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  auto u16 = [&w](uint16_t v) { w += static_cast<char>(v & 0xff), w += static_cast<char>(v >> 8); };
  // The RIFF size leaves out its own 8-byte header: 4 bytes for "WAVE", 24 for the format chunk
  // and 8 for the data header make 36, plus the samples. The format is PCM with one channel, and
  // the byte rate equals the sample rate because a frame is a single byte.
  w += "RIFF", u32(36 + samples), w += "WAVEfmt ", u32(16), u16(1), u16(1), u32(rate), u32(rate), u16(1),
      u16(8);
  // 8-bit WAV samples are unsigned, so silence is the midpoint 0x80 and not zero.
  w += "data", u32(samples), w += std::string(samples, static_cast<char>(0x80));
  return w;
}

class AudioTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    assets_.Write("sounds/long.wav", SilentWav(10));
    StartRuntime({{"S", R"({"objects": [
      {"name": "sound", "components": [{"type": "AudioSource", "volume": 0.5},
                                       {"type": "Jingle", "clip": "sounds/jump"}]},
      {"name": "mute", "components": [{"type": "AudioSource"}, {"type": "Jingle", "clip": null}]}]})"}});
    // The registry belongs to the runtime, so this has to follow StartRuntime. It also has to
    // precede the load, because the scene names the type "Jingle" and sets its "clip" field.
    rt().GetRegistry().Add<Jingle>("Jingle").Field("clip", &Jingle::clip).Operation("Ring", &Jingle::Ring);
    ASSERT_TRUE(rt().LoadSceneNow("S"));
    AudioLog::Clear();
  }
  // The log is static and outlives the runtime, so entries left in it would be counted by a later
  // test.
  void TearDown() override { AudioLog::Clear(); }
  AudioSource& Source() { return *Find("sound")->GetComponent<AudioSource>(); }
};

TEST_F(AudioTest, OneShotsAreRecordedInOrderWithVolumeAndFrameWithoutAnAudioSystem) {
  // No test system is added here, so the recording below is shown not to depend on one.
  ASSERT_EQ(rt().GetSystem<AudioSystem>(), nullptr);
  Frames(3);
  ASSERT_TRUE(Find("sound")->BroadcastMessage("Ring"));
  Source().PlayOneShot(AudioClipRef{"sounds/win"}, 0.4f);
  Frames(1);
  Source().PlayOneShot(AudioClipRef{"sounds/jump"});
  // The clip of "mute" is null in the scene. Neither this call nor the one with an empty reference
  // is recorded, so five requests leave three entries.
  Find("mute")->BroadcastMessage("Ring");
  Source().PlayOneShot(AudioClipRef{});
  const auto& played = AudioLog::Played();
  ASSERT_EQ(played.size(), 3u) << "an empty clip plays nothing";
  EXPECT_EQ(played[0].clip, "sounds/jump");
  EXPECT_FLOAT_EQ(played[0].volume, 0.5f);
  EXPECT_EQ(played[1].clip, "sounds/win");
  EXPECT_FLOAT_EQ(played[1].volume, 0.2f) << "the source's volume times the scale";
  EXPECT_EQ(played[0].frame, played[1].frame);
  EXPECT_EQ(played[2].frame, played[1].frame + 1);
}

TEST_F(AudioTest, OneShotsOverlapUntilTheChannelsRunOut) {
  rt().AddSystem(std::make_unique<AudioSystem>(true));
  auto& audio = *rt().GetSystem<AudioSystem>();
  ASSERT_TRUE(audio.IsOpen());
  EXPECT_EQ(audio.DriverName(), "dummy");
  const AudioClipRef clip{"sounds/long"};
  for (int i = 0; i < 3; ++i) Source().PlayOneShot(clip);
  EXPECT_EQ(audio.PlayingCount(), 3) << "no one-shot cuts another off";
  // With the three already playing, this asks for five more than there are channels. The playing
  // count stops at kChannels, while the log still gains an entry for each request.
  for (int i = 0; i < AudioSystem::kChannels + 2; ++i) Source().PlayOneShot(clip);
  EXPECT_EQ(audio.PlayingCount(), AudioSystem::kChannels) << "the oldest channel is reused when all are busy";
  EXPECT_EQ(AudioLog::Played().size(), static_cast<size_t>(AudioSystem::kChannels + 5));

  // The generated game sounds are found on the resource search path; a missing clip warns once.
  ASSERT_TRUE(Find("sound")->BroadcastMessage("Ring"));
  // A clip that cannot be found is named in the log, so the absence of this name shows that the
  // file was found.
  EXPECT_FALSE(Log::Contains("sounds/jump"));
  // Asked for twice so that the count below can tell one warning per clip from one per request.
  Source().PlayOneShot(AudioClipRef{"sounds/nothing_here"});
  Source().PlayOneShot(AudioClipRef{"sounds/nothing_here"});
  int warnings = 0;
  for (const auto& line : Log::Lines()) warnings += line.find("sounds/nothing_here") != std::string::npos;
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(AudioLog::Played().back().clip, "sounds/nothing_here");
}

TEST_F(AudioTest, TheEffectsVolumeIsTheMixersMasterVolumeAndMuteMixesNothing) {
  rt().AddSystem(std::make_unique<AudioSystem>(true));
  auto& audio = *rt().GetSystem<AudioSystem>();
  audio.SetVolume(0.5f, false);
  EXPECT_FLOAT_EQ(audio.MixerVolume(), 0.5f);
  const AudioClipRef clip{"sounds/long"};
  Source().PlayOneShot(clip);
  EXPECT_EQ(audio.PlayingCount(), 1);
  // The second argument mutes. The sound already playing keeps its channel, which is why the count
  // stays at 1 both before and after the muted request.
  audio.SetVolume(0.5f, true);
  EXPECT_FLOAT_EQ(audio.MixerVolume(), 0) << "what plays already falls silent";
  Source().PlayOneShot(clip);
  EXPECT_EQ(audio.PlayingCount(), 1) << "a muted one-shot takes no channel";
  EXPECT_EQ(AudioLog::Played().size(), 2u) << "and is recorded all the same";
  // A volume above 1 is clamped to 1, and lifting the mute brings the mixer back to that volume.
  audio.SetVolume(1.7f, false);
  EXPECT_FLOAT_EQ(audio.Volume(), 1);
  EXPECT_FLOAT_EQ(audio.MixerVolume(), 1);
}

TEST_F(AudioTest, WithoutASoundDeviceAudioFallsBackToTheDummyDriverAndPlaysOnSilently) {
  const char* had = std::getenv("SDL_AUDIODRIVER");
  // Copied before setenv runs, since changing the variable may invalidate the pointer getenv
  // returned. Afterwards the pointer serves only to tell whether the variable was set.
  const std::string saved = had ? had : "";
  setenv("SDL_AUDIODRIVER", "no_such_device_driver", 1);
  // With false the system does not ask for the dummy driver itself, so the unusable name in the
  // environment is tried first and the fallback has to step in.
  rt().AddSystem(std::make_unique<AudioSystem>(false));
  // Restored before the first assertion, because a failing ASSERT returns at once and would leave
  // the bogus driver name to later tests. A variable that was not set is removed again, not set to
  // an empty string.
  if (had)
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
  auto& audio = *rt().GetSystem<AudioSystem>();
  EXPECT_TRUE(Log::Contains("no sound device"));
  ASSERT_TRUE(audio.IsOpen());
  EXPECT_EQ(audio.DriverName(), "dummy");
  Source().PlayOneShot(AudioClipRef{"sounds/long"});
  EXPECT_EQ(audio.PlayingCount(), 1);
  EXPECT_EQ(AudioLog::Played().size(), 1u);
}

}  // namespace
