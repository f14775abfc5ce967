// The game's own asset files, read from the source tree (game tests only).
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace testing_support {

/// The text of assets/<relative>, or "" when it cannot be read.
inline std::string ReadAsset(const std::string& relative) {
  std::ifstream in(std::string(SPARKROLL_ASSETS_DIR) + "/" + relative);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace testing_support
