// An SVG's pixel size from its root element, without rasterising it: rasterising a whole picture to learn
// its size cost more than half of a scene's first load. Assumes the root element's tag ends within the
// file's first kilobyte and declares width and height as plain numbers or "px" (width="64"
// height="128"); any other file gets false, and the caller rasterises it to learn its size.
#pragma once

#include <string>

namespace engine {

/// The width and height `file` declares on its <svg> element (1 to 16384 pixels each); false when its
/// head says something else or it cannot be read.
bool DeclaredSvgSize(const std::string& file, int& width, int& height);

}  // namespace engine
