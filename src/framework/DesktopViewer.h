#pragma once
// Opens a file with the desktop's default application, as a double-click in the file manager would.
//
// The viewer is started through xdg-open with an argument vector, never through a shell, so a file name cannot
// change what is run. xdg-open is given a few seconds to report a failure; a viewer that is still running after
// that counts as opened and is reaped in the background.

#include <string>

namespace fw {

// Empty when the file was handed to a viewer, else the reason it was not, in words for the user.
std::string OpenWithDefaultViewer(const std::string& path);

} // namespace fw
