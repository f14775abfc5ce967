#include "src/elements/Register.h"

#include "engine/content/Registry.h"
#include "src/elements/CheckPoint.h"
#include "src/elements/DeadZone.h"
#include "src/elements/Spark.h"
#include "src/elements/WinZone.h"

namespace sparkroll {

void RegisterLevelElements(engine::Registry& registry) {
  registry.Add<Spark>("Spark").Field("sparks", &Spark::sparks).Field("ps", &Spark::ps);
  registry.Add<CheckPoint>("CheckPoint")
      .Field("activated", &CheckPoint::activated)
      .Field("ps", &CheckPoint::ps);
  registry.Add<DeadZone>("DeadZone");
  registry.Add<WinZone>("WinZone");
}

}  // namespace sparkroll
