// One stderr line per unreadable file and run, shared by the pictures and the sounds:
// the game retries the same file often (every BGM poll, every redraw), and a line per
// try would bury everything else on the terminal.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Prints "zentrova: cannot read <what> file: <path>" the first time a path is
// reported; returns true when it printed, false when that path was already reported.
bool ReportMissingFileOnce(std::string_view what, const std::string& path);

}  // namespace platform
