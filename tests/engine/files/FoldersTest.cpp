// The data, config and cache folders follow the XDG variables, then the home folder; an empty variable counts
// as unset.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/files/Folders.h"

namespace {

// Sets (or, given null, unsets) an environment variable for the scope, then puts the old value back.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    Set(value);
  }
  ~ScopedVariable() { Set(old_ ? old_->c_str() : nullptr); }

 private:
  void Set(const char* value) {
    if (value)
      setenv(name_, value, 1);
    else
      unsetenv(name_);
  }
  const char* name_;
  std::optional<std::string> old_;
};

TEST(Folders, FollowXdgThenHome) {
  struct Case {
    const char* label;
    const char* xdg_data;
    const char* xdg_cache;
    const char* xdg_config;
    const char* home;
    const char* data;
    const char* cache;
    const char* config;
  };
  const Case cases[] = {
      {"xdg", "/x/data", "/x/cache", "/x/config", "/h", "/x/data/game/files", "/x/cache/game/art",
       "/x/config/game"},
      {"home only", nullptr, nullptr, nullptr, "/h", "/h/.local/share/game/files", "/h/.cache/game/art",
       "/h/.config/game"},
      {"empty xdg", "", "", "", "/h", "/h/.local/share/game/files", "/h/.cache/game/art", "/h/.config/game"},
      {"nothing", nullptr, nullptr, nullptr, nullptr, "./game/files", "", "./game"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ScopedVariable data("XDG_DATA_HOME", c.xdg_data), cache("XDG_CACHE_HOME", c.xdg_cache),
        config("XDG_CONFIG_HOME", c.xdg_config), home("HOME", c.home);
    EXPECT_EQ(engine::DataFolder("game/files"), c.data);
    EXPECT_EQ(engine::CacheFolder("game/art"), c.cache);
    EXPECT_EQ(engine::ConfigFolder("game"), c.config);
  }
}

}  // namespace
