// Links on the desktop: handed to the desktop's opener.
#pragma once

#include <string>

namespace engine {

/// Starts `xdg-open URL` without a shell, so the link is one argument whatever characters it holds,
/// and does not wait for it. False, with a log line, when the opener cannot start.
bool OpenWithDesktop(const std::string& url);

}  // namespace engine
