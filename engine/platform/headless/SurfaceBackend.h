// The headless render back end: SDL's software renderer drawing into an RGBA surface, with no window
// and no video driver. Same inputs give byte-identical pictures, so screenshots can be compared.
#pragma once

#include <memory>

#include "engine/render/RenderBackend.h"

namespace engine {

/// A back end that draws into an in-memory surface; it follows the size each frame asks for.
std::unique_ptr<RenderBackend> CreateSurfaceBackend();

}  // namespace engine
