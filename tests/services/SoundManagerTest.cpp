// The sound manager from its real template: each operation plays its clip once at full volume on the
// manager's own source, the clips are the generated WAVs, and only the first manager is kept.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/content/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "src/Register.h"
#include "src/services/SoundManager.h"
#include "support/EngineFixture.h"
#include "support/GameAssets.h"

using sparkroll::SoundManager;

namespace {

// Runs the manager in a one-scene game and reads what it played from AudioLog, which is shared by
// the whole process and so has to be cleared between checks.
class SoundManagerTest : public testing_support::EngineFixture {
 protected:
  // By default the scene holds the real template; a test may pass its own object text to leave
  // clips unset.
  void Start(
      const std::string& objects = R"({"template": "managers/SoundManager", "name": "SoundManager"})") {
    // Written under a lower-case name while the scene asks for "managers/SoundManager", so the
    // lookup has to bring the two together.
    WriteTemplate("managers/soundmanager", testing_support::ReadAsset("prefabs/managers/soundmanager.json"));
    StartRuntime({{"S", R"({"objects": [)" + objects + "]}"}});
    sparkroll::RegisterGameComponents(rt());
    ASSERT_TRUE(rt().LoadSceneNow("S"));
    // Cleared after the load, so a sound played while starting is not counted.
    engine::AudioLog::Clear();
  }
};

TEST_F(SoundManagerTest, EachOperationPlaysItsGeneratedClipOnceAtFullVolume) {
  const char* const operations[][2] = {{"Jump", "sounds/jump"},       {"Bounced", "sounds/bounced"},
                                       {"Bonus", "sounds/bonus"},     {"Checkpoint", "sounds/checkpoint"},
                                       {"Die", "sounds/die"},         {"Pause", "sounds/pause"},
                                       {"UnPause", "sounds/unpause"}, {"Win", "sounds/win"}};
  Start();
  ASSERT_TRUE(SoundManager::instance);
  EXPECT_EQ(SoundManager::instance->source.Get(),
            SoundManager::instance->Owner().GetComponent<engine::AudioSource>());
  EXPECT_TRUE(SoundManager::instance->Owner().IsPersistent());
  for (const auto& [operation, clip] : operations) {
    SCOPED_TRACE(operation);
    engine::AudioLog::Clear();
    // Sent by name, as a broadcast message, so renaming a handler or leaving it unregistered fails
    // here even though direct calls would still build.
    ASSERT_TRUE(engine::Find("SoundManager")->BroadcastMessage(operation));
    ASSERT_EQ(engine::AudioLog::Played().size(), 1u);
    EXPECT_EQ(engine::AudioLog::Played()[0].clip, clip);
    EXPECT_FLOAT_EQ(engine::AudioLog::Played()[0].volume, 1.0f);
    EXPECT_FALSE(rt().GetResources().Locate(clip, {".wav"}).empty()) << "the build generates it";
  }
}

TEST_F(SoundManagerTest, AnEmptyClipIsSilent) {
  // Only the win clip is set. Jump must then add no entry at all, rather than one with an empty
  // name.
  Start(
      R"({"name": "SoundManager", "components": [{"type": "AudioSource"}, {"type": "SoundManager", "win": "sounds/win"}]})");
  SoundManager::instance->Jump();
  SoundManager::instance->Win();
  ASSERT_EQ(engine::AudioLog::Played().size(), 1u);
  EXPECT_EQ(engine::AudioLog::Played()[0].clip, "sounds/win");
}

TEST_F(SoundManagerTest, ASecondManagerDestroysItselfAndTheFirstKeepsPlaying) {
  Start();
  SoundManager* first = SoundManager::instance.Get();
  engine::SceneObject* second = engine::Instantiate(engine::TemplateRef{"managers/SoundManager"});
  ASSERT_NE(second, nullptr);
  // The Ref turns false once the object is destroyed, while the raw pointer would dangle; after
  // the frame only the Ref may be asked.
  engine::Ref<engine::SceneObject> second_ref(second);
  EXPECT_FALSE(second->GetComponent<SoundManager>()->source) << "a duplicate takes no source";
  Frames(1);
  EXPECT_FALSE(second_ref) << "destroyed at the end of the frame";
  EXPECT_EQ(SoundManager::instance.Get(), first);
  SoundManager::instance->Die();
  EXPECT_EQ(engine::AudioLog::Played().size(), 1u);
}

TEST_F(SoundManagerTest, TheManagerOutlivesASceneLoad) {
  Start();
  SoundManager* first = SoundManager::instance.Get();
  // Loading the scene again creates a second manager from the same text, next to the first one,
  // which persisted.
  ASSERT_TRUE(rt().LoadSceneNow("S"));
  EXPECT_EQ(SoundManager::instance.Get(), first) << "the scene's own manager was the duplicate";
  // A duplicate lives until the end of its frame, so counting before this could find two.
  Frames(1);
  int managers = 0;
  // Persistent objects are kept apart from the scene's roots, so both lists are counted; each
  // comparison adds 0 or 1.
  for (const auto& root : rt().PersistentRoots()) managers += root->GetComponent<SoundManager>() != nullptr;
  for (const auto& root : rt().SceneRoots()) managers += root->GetComponent<SoundManager>() != nullptr;
  EXPECT_EQ(managers, 1);
}

}  // namespace
