#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr const char* kKeyNames[] = {"Unknown", "Left", "Right", "Up", "Down", "A",   "D",         "W",  "S",
                                     "Space",   "Escape", "Return", "P", "R", "Backspace", "Tab"};
static_assert(std::size(kKeyNames) == static_cast<size_t>(Key::kCount));

bool Is(std::string_view a, std::string_view b) { return a == b; }

}  // namespace

Key KeyFromName(std::string_view name) {
  for (size_t i = 1; i < std::size(kKeyNames); ++i)
    if (name == kKeyNames[i]) return static_cast<Key>(i);
  return Key::kUnknown;
}

const char* KeyName(Key key) { return kKeyNames[static_cast<int>(key)]; }

void Input::SetKey(Key key, bool down) {
  if (key != Key::kUnknown) keys_raw_[static_cast<int>(key)] = down;
}

void Input::SetPadButton(PadButton button, bool down) { pad_raw_[static_cast<int>(button)] = down; }

void Input::ReleaseAll() {
  keys_raw_.fill(false);
  pad_raw_.fill(false);
  pad_stick_x_ = 0;
}

void Input::Update(float unscaled_dt) {
  keys_before_ = keys_now_;
  keys_now_ = keys_raw_;
  pad_before_ = pad_now_;
  pad_now_ = pad_raw_;
  pointers_now_.swap(pointers_pending_);
  pointers_pending_.clear();
  wheels_now_.swap(wheels_pending_);
  wheels_pending_.clear();
  text_now_.swap(text_pending_);
  text_pending_.clear();

  auto key = [this](Key k) { return keys_now_[static_cast<int>(k)] ? 1.0f : 0.0f; };
  auto pad = [this](PadButton b) { return pad_now_[static_cast<int>(b)] ? 1.0f : 0.0f; };
  const float digital = std::clamp(key(Key::kRight) + key(Key::kD) + pad(PadButton::kDpadRight) -
                                       key(Key::kLeft) - key(Key::kA) - pad(PadButton::kDpadLeft),
                                   -1.0f, 1.0f);
  const float stick = std::fabs(pad_stick_x_) > kStickDeadZone ? std::clamp(pad_stick_x_, -1.0f, 1.0f) : 0.0f;

  if (digital != 0) {
    if (horizontal_ != 0 && (horizontal_ > 0) != (digital > 0)) horizontal_ = 0;  // snap through zero
    horizontal_ = digital > 0 ? std::min(digital, horizontal_ + kAxisSensitivity * unscaled_dt)
                              : std::max(digital, horizontal_ - kAxisSensitivity * unscaled_dt);
  } else if (horizontal_ > 0) {
    horizontal_ = std::max(0.0f, horizontal_ - kAxisGravity * unscaled_dt);
  } else if (horizontal_ < 0) {
    horizontal_ = std::min(0.0f, horizontal_ + kAxisGravity * unscaled_dt);
  }
  horizontal_raw_ = digital != 0 ? digital : (stick > 0 ? 1.0f : stick < 0 ? -1.0f : 0.0f);
  if (stick != 0 && digital == 0) horizontal_ = stick;
  if (driver_axis_) horizontal_ = horizontal_raw_ = std::clamp(*driver_axis_, -1.0f, 1.0f);

  jump_before_ = jump_now_;
  jump_now_ = keys_now_[static_cast<int>(Key::kSpace)] || pad_now_[static_cast<int>(PadButton::kSouth)] ||
              (driver_jump_ && *driver_jump_);
}

float Input::GetAxis(std::string_view name) const { return Is(name, "Horizontal") ? horizontal_ : 0.0f; }
float Input::GetAxisRaw(std::string_view name) const { return Is(name, "Horizontal") ? horizontal_raw_ : 0.0f; }

bool Input::ButtonRaw(std::string_view name, bool now) const {
  if (!Is(name, "Jump")) return false;
  return now ? jump_now_ : jump_before_;
}

bool Input::GetButton(std::string_view name) const { return ButtonRaw(name, true); }
bool Input::GetButtonDown(std::string_view name) const { return ButtonRaw(name, true) && !ButtonRaw(name, false); }
bool Input::GetButtonUp(std::string_view name) const { return !ButtonRaw(name, true) && ButtonRaw(name, false); }

}  // namespace engine
