// Whether this build runs in a page, where the page drives the loop and reports focus itself.
#pragma once

namespace engine {

#ifdef __EMSCRIPTEN__
inline constexpr bool kInBrowser = true;
#else
inline constexpr bool kInBrowser = false;
#endif

}  // namespace engine
