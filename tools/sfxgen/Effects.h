#pragma once

#include <vector>

#include "tools/sfxgen/Synth.h"

namespace sfxgen {

/// The game's eight effects and two interface sounds, one row each; a row's name is its file name without
/// ".wav".
const std::vector<Effect>& Effects();

}  // namespace sfxgen
