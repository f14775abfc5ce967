/*
 * Turns the settings into JSON and back, with enums and keys stored as names rather than numbers.
 * Reading starts from a default GameSettings and replaces a value only when the file holds a valid
 * one, so one bad entry costs that entry alone and adds a line to the problem list. The bindings
 * are the exception within themselves: they are taken as a whole table or not at all.
 */
#include "src/settings/GameSettings.h"

#include <cmath>
#include <iterator>

namespace sparkroll {
namespace {

// Indexed by the enum's value, both when writing and when reading back, so the order here must
// match the order of ButtonSize; the same goes for the next array and FrameRate.
constexpr const char* kSizeNames[] = {"small", "normal", "large"};
constexpr const char* kFrameRateNames[] = {"display", "60", "30"};

nlohmann::json BindingsToJson(const engine::InputBindings& bindings) {
  nlohmann::json out = nlohmann::json::object();
  for (engine::Action action = 0; action < bindings.Count(); ++action) {
    const engine::ActionBinding& b = bindings.Of(action);
    nlohmann::json keys = nlohmann::json::array();
    // An empty slot is written as null instead of being left out, so that a key in the second slot
    // returns to the second slot.
    for (engine::Key k : b.keys)
      keys.push_back(k == engine::Key::kUnknown ? nlohmann::json() : engine::KeyName(k));
    out[GameActions().Name(action)] = {
        {"keys", keys},
        {"pad", b.pad == engine::PadButton::kCount ? nlohmann::json() : engine::PadButtonName(b.pad)}};
  }
  return out;
}

// All or nothing: a table read in part could bind one key to two actions.
bool BindingsFromJson(const nlohmann::json& j, engine::InputBindings& out) {
  if (!j.is_object()) return false;
  // Reading goes into a copy of the defaults, so an action the file does not mention keeps its
  // default binding.
  engine::InputBindings read = DefaultBindings();
  for (engine::Action action = 0; action < read.Count(); ++action) {
    const auto entry = j.find(GameActions().Name(action));
    if (entry == j.end()) continue;
    if (!entry->is_object()) return false;
    // An entry that is present replaces the whole binding: without "keys" or "pad", that part
    // stays as a new ActionBinding has it, not as the default binding had it.
    engine::ActionBinding b;
    b.world_keys = read.Of(action).world_keys;  // not in the file: they follow the defaults
    if (const auto keys = entry->find("keys"); keys != entry->end()) {
      // The size check keeps the loop below inside the fixed number of slots.
      if (!keys->is_array() || keys->size() > engine::ActionBinding::kKeySlots) return false;
      for (size_t slot = 0; slot < keys->size(); ++slot) {
        const nlohmann::json& k = (*keys)[slot];
        if (k.is_null()) continue;
        if (!k.is_string()) return false;
        b.keys[slot] = engine::KeyFromName(k.get<std::string>());
        // A name that matches no key rejects the whole table, while null above is a valid empty
        // slot.
        if (b.keys[slot] == engine::Key::kUnknown) return false;
      }
    }
    if (const auto pad = entry->find("pad"); pad != entry->end() && !pad->is_null()) {
      if (!pad->is_string()) return false;
      b.pad = engine::PadButtonFromName(pad->get<std::string>());
      if (b.pad == engine::PadButton::kCount) return false;
    }
    read.Set(action, b);
  }
  // Comes before the validity check, so that the check judges the table in its final form.
  read.YieldWorldKeys();
  if (!read.IsValid()) return false;
  // The only write to the caller's bindings; every earlier return leaves them as they were.
  out = read;
  return true;
}

}  // namespace

float ButtonScale(ButtonSize size) {
  switch (size) {
    case ButtonSize::kSmall:
      return 0.75f;
    case ButtonSize::kLarge:
      return 1.35f;
    case ButtonSize::kNormal:
      break;
  }
  return 1;
}

const char* ButtonSizeName(ButtonSize size) {
  // The value is used as an index unchecked, so it must be one of the three named sizes.
  return kSizeNames[static_cast<int>(size)];
}

int FramesPerSecond(FrameRate rate) {
  switch (rate) {
    case FrameRate::k60:
      return 60;
    case FrameRate::k30:
      return 30;
    case FrameRate::kDisplay:
      break;
  }
  // Display rate has no number of its own and is reported as 0, so callers must not divide by the
  // result without checking.
  return 0;
}

const char* FrameRateName(FrameRate rate) {
  return kFrameRateNames[static_cast<int>(rate)];
}

nlohmann::json SettingsToJson(const GameSettings& s) {
  // Written in hundredths, so that 0.9 reads 0.9 and not the float's 0.8999999761581421.
  return {{"effects_volume", std::round(static_cast<double>(s.effects_volume) * 100) / 100},
          {"muted", s.muted},
          {"music_volume", std::round(static_cast<double>(s.music_volume) * 100) / 100},
          {"music_muted", s.music_muted},
          {"fullscreen", s.fullscreen},
          {"button_size", ButtonSizeName(s.button_size)},
          {"hide_buttons_with_keys", s.hide_buttons_with_keys},
          {"ghost", s.ghost},
          {"frame_rate", FrameRateName(s.frame_rate)},
          {"reduced_motion", s.reduced_motion},
          {"bindings", BindingsToJson(s.bindings)}};
}

// Never fails as a whole: a missing key silently keeps its default, a bad value keeps it and is
// reported in `problems`, which is added to and not cleared.
GameSettings SettingsFromJson(const nlohmann::json& json, std::vector<std::string>& problems) {
  GameSettings s;
  if (!json.is_object()) {
    problems.push_back("not a JSON object");
    return s;
  }
  // Returns a pointer into `json`, or null when the key is missing. A key holding null counts as
  // present, so it is reported as a bad value.
  const auto present = [&json](const char* key) { return json.contains(key) ? &json[key] : nullptr; };
  const auto read_volume = [&](const char* key, float& out) {
    if (const auto* v = present(key)) {
      // The type is tested first because get<double>() throws on a non-number. Values out of range
      // are refused, not clamped: 1.2 leaves the default volume, while 0 and 1 are accepted.
      if (v->is_number() && std::isfinite(v->get<double>()) && v->get<double>() >= 0 && v->get<double>() <= 1)
        out = v->get<float>();
      else
        problems.push_back(std::string(key) + " is not a number from 0 to 1");
    }
  };
  read_volume("effects_volume", s.effects_volume);
  read_volume("music_volume", s.music_volume);
  const auto read_bool = [&](const char* key, bool& out) {
    if (const auto* v = present(key)) {
      if (v->is_boolean())
        out = v->get<bool>();
      else
        problems.push_back(std::string(key) + " is not true or false");
    }
  };
  read_bool("muted", s.muted);
  read_bool("music_muted", s.music_muted);
  read_bool("fullscreen", s.fullscreen);
  read_bool("hide_buttons_with_keys", s.hide_buttons_with_keys);
  read_bool("reduced_motion", s.reduced_motion);
  read_bool("ghost", s.ghost);
  if (const auto* v = present("button_size")) {
    bool known = false;
    // A value that is not a string ends the loop before its first round, so `known` stays false
    // and the problem is reported; "large" matches at index 2 and becomes the enum value 2.
    for (size_t i = 0; i < std::size(kSizeNames) && v->is_string(); ++i)
      if (v->get<std::string>() == kSizeNames[i]) s.button_size = static_cast<ButtonSize>(i), known = true;
    if (!known) problems.push_back("button_size is not small, normal or large");
  }
  if (const auto* v = present("frame_rate")) {
    bool known = false;
    for (size_t i = 0; i < std::size(kFrameRateNames) && v->is_string(); ++i)
      if (v->get<std::string>() == kFrameRateNames[i]) s.frame_rate = static_cast<FrameRate>(i), known = true;
    if (!known) problems.push_back("frame_rate is not display, 60 or 30");
  }
  if (const auto* v = present("bindings"); v && !BindingsFromJson(*v, s.bindings))
    problems.push_back("bindings are not a valid table of keys and pad buttons");
  return s;
}

}  // namespace sparkroll
