// Turns a score into a seamless stereo loop. Every voice is synthesised by sfxgen's voice (so music and
// effects share one sound), placed in the stereo field, sent to a tempo-locked echo and a small room,
// and the sum is brought to the soundtrack's loudness. The form is played twice and the second pass
// kept: it opens with the echoes and releases of the first, exactly what follows the loop's end when it
// wraps, so the seam cannot be heard.
#pragma once

#include <vector>

#include "tools/musicgen/Score.h"

namespace musicgen {

/// Every theme's active RMS (dBFS), a little under the effects so that they stay on top.
constexpr double kMusicRmsDb = -20.0;

/// Interleaved left/right samples at sfxgen::kSampleRate, one loop long, normalised to kMusicRmsDb.
std::vector<double> RenderLoop(const Score& score);

}  // namespace musicgen
