/*
 * Builds a catalog world, setting its picture path only when the current runtime's resources
 * locate an .svg or .png there.
 */
#include "src/data/DataWorld.h"

#include "engine/content/Resources.h"
#include "engine/runtime/Runtime.h"

namespace sparkroll {

DataWorld::DataWorld(std::string _name, int32_t _id) : id(_id), name(std::move(_name)) {
  if (!engine::Runtime::HasCurrent()) return;
  const std::string path = ImagePath();
  if (!engine::Runtime::Current().GetResources().Locate(path, {".svg", ".png"}).empty()) image.path = path;
}

}  // namespace sparkroll
