#include "src/Register.h"

#include "engine/core/Runtime.h"

namespace sparkroll {

void RegisterGameComponents(engine::Runtime& runtime) { (void)runtime; }

}  // namespace sparkroll
