// Push messaging, as the game sees it: the device's registration token and incoming messages.
// A platform SDK may call in from threads of its own, so everything posted is queued under a lock
// and delivered to the subscribers on the main thread during the next frame (the systems' first
// turn). Handlers therefore run beside the rest of the game and need no locks of their own.
#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "engine/core/RuntimeSystem.h"
#include "engine/core/Signal.h"

namespace engine {

struct PushTokenEvent {
  std::string token;
};

struct PushMessage {
  std::string from;
  std::string message_id;
};

struct PushMessageEvent {
  PushMessage message;
};

class PushService : public RuntimeSystem {
 public:
  /// Connect and disconnect on the main thread; handlers run there too.
  Signal<PushService&, const PushTokenEvent&>& TokenReceived() { return token_received_; }
  /// Connect and disconnect on the main thread; handlers run there too.
  Signal<PushService&, const PushMessageEvent&>& MessageReceived() { return message_received_; }

  /// Delivers what was posted since the last frame, in order of posting.
  void DispatchUi() final;

 protected:
  /// Safe from any thread.
  void PostToken(std::string token);
  /// Safe from any thread.
  void PostMessage(std::string from, std::string message_id);

 private:
  std::mutex mutex_;
  std::vector<std::variant<PushTokenEvent, PushMessageEvent>> queue_;  // guarded by mutex_
  Signal<PushService&, const PushTokenEvent&> token_received_;
  Signal<PushService&, const PushMessageEvent&> message_received_;
};

/// The push service of desktop and headless builds: tokens and messages come from whoever drives the
/// run (the harness's script lines).
class LocalPushService final : public PushService {
 public:
  /// A token arrives, as from the platform, delivered at the next frame.
  void InjectToken(std::string token);
  /// A message arrives, as from the platform, delivered at the next frame.
  void InjectMessage(std::string from, std::string message_id);
};

/// Test double: posts from a thread of its own, as a platform SDK would.
class FakePushService final : public PushService {
 public:
  /// Returns once the posting thread has ended; the event arrives with the next frame.
  void SendTokenFromThread(std::string token);
  /// Returns once the posting thread has ended; the event arrives with the next frame.
  void SendMessageFromThread(std::string from, std::string message_id);
  /// The thread that posted last.
  std::thread::id posting_thread;
};

}  // namespace engine
