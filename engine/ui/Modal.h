// Marks a dialog: while one is showing, keyboard and gamepad navigation stays inside the last one in
// drawing order (the one on top), so the arrows never reach the buttons hidden behind it and Return
// never presses one of them.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class Modal : public Component {};

}  // namespace engine
