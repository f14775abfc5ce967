// The tree dump: what a scripted run writes to show the world it ended in.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Runtime;

/// The scene, the time scale, the frame and every object with its registered fields.
nlohmann::json DumpTree(const Runtime& runtime);

}  // namespace engine
