/*
 * Adds DataManager to the component registry under the name "DataManager".
 */
#include "src/data/Register.h"

#include "engine/core/Registry.h"
#include "src/data/DataManager.h"

namespace sparkroll {

void RegisterGameData(engine::Registry& registry) {
  registry.Add<DataManager>("DataManager");
}

}  // namespace sparkroll
