// Finds the font file texts are drawn with: the file named by ENGINE_FONT when it exists, else DejaVu
// Sans Bold from the usual install paths (Debian's fonts-dejavu-core among them). Assumes nothing about
// the file beyond its existence; SDL_ttf reports a file it cannot open.
#pragma once

#include <string>

namespace engine {

/// The font file texts are drawn with; empty when none is installed. Warns when ENGINE_FONT names
/// no file.
std::string LocateFont();

}  // namespace engine
