/*
 * Joins "v" and a constant fixed at build time into the text component beside it.
 */
#include "src/ui/VersionCurrent.h"

#include <string>

#include "DeploymentSettings.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace sparkroll {

void VersionCurrent::OnFirstFrame() {
  if (auto* label = Owner().GetComponent<engine::Text>())
    label->text = std::string("v") + deployment::kVersion;
}

}  // namespace sparkroll
