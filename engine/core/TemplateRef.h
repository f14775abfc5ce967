// A reference to a template (prefab) file by resource path, e.g. "prefabs/elements/spark".
#pragma once

#include <string>

namespace engine {

struct TemplateRef {
  std::string path;
  explicit operator bool() const { return !path.empty(); }
  bool operator==(const TemplateRef&) const = default;
};

}  // namespace engine
