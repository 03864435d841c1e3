// Qt aborts, with several lines and status 134, when it cannot reach the display it
// wants, and waits for ever on a display server that accepts the connection but never
// answers. The game checks first, so that it can say what is wrong in one line and end
// with status 1, and tells Qt which display answered, so that Qt does not try a dead
// one first.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace platform {

struct DisplayChoice {
    std::string plugin;   // the Qt platform plugin to use ("wayland", "xcb"); empty: Qt's own choice
    std::string problem;  // non-empty: no display answers; the line the game prints before it ends
};

// How long a display server may take to answer the check before it counts as frozen.
inline constexpr std::chrono::milliseconds kDisplayAnswerDeadline{3000};

// Whether the X server of `display` takes a connection (and has the screen it names);
// blocks for as long as a stopped server holds the connection.
bool XServerAnswers(const std::string& display);
// Whether the Wayland compositor `name` (a socket name or path) answers a round trip;
// blocks for as long as a stopped one does not.
bool WaylandAnswers(const std::string& name);

// Reads QT_QPA_PLATFORM, WAYLAND_DISPLAY and DISPLAY and tries the displays in that
// order: the plugins QT_QPA_PLATFORM lists, else Wayland when WAYLAND_DISPLAY names a
// compositor (and Qt's Wayland plugin is installed), then X11. Another plugin asked for by name (offscreen, vnc...)
// is left to itself.
DisplayChoice ChooseDisplay();
// The same with the folder where Qt's platform plugins are looked for.
DisplayChoice ChooseDisplay(const std::filesystem::path& platformPlugins);
// Chooses the display and points Qt at the one that answered (QT_QPA_PLATFORM); false,
// after the one line "<program>: <problem>", when none does.
bool PointQtAtAnsweringDisplay(const char* program);

}  // namespace platform
