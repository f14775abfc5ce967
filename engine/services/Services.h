// The outside services (ads, analytics, notifications, push messages) are runtime systems: the application
// installs the local ones, a test installs doubles, and each dies with its runtime. Game code finds
// them here and treats a missing service as one that never answers.
#pragma once

#include "engine/core/World.h"

namespace engine {

/// The installed service of kind S in the current runtime, or nullptr. Not for per-frame use.
template <class S>
S* FindService() {
  return World::HasCurrent() ? World::Current().GetSystem<S>() : nullptr;
}

}  // namespace engine
