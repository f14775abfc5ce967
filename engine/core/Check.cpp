/*
 * Ends the program on a failed check, after one logged line.
 */
#include "engine/core/Check.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace engine::detail {

void CheckFailed(const char* condition, const char* message, const char* file, int line) {
  Log::Error(std::string("check failed: ") + condition + " (" + message + ") at " + file + ":" +
             std::to_string(line));
  // abort() need not flush open streams, so this comes first.
  std::fflush(stderr);
  std::abort();
}

}  // namespace engine::detail
