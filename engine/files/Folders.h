// Where this user's files go, by the XDG base directory rules. The caller names its own folder inside
// them (the engine knows no game's name).
#pragma once

#include <string>
#include <string_view>

namespace engine {

/// "$XDG_DATA_HOME/<name>", or "~/.local/share/<name>" without it, or "./<name>" without a home.
std::string DataFolder(std::string_view name);
/// "$XDG_CONFIG_HOME/<name>", or "~/.config/<name>" without it, or "./<name>" without a home.
std::string ConfigFolder(std::string_view name);
/// "$XDG_CACHE_HOME/<name>", or "~/.cache/<name>" without it; empty without a home (no cache then).
std::string CacheFolder(std::string_view name);

}  // namespace engine
