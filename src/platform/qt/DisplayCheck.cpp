#include "platform/qt/DisplayCheck.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

const char* Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// Connects and hangs up at once: on a local display this costs well under a
// millisecond. The screen the name asks for (":0.1") must be there as well.
bool XServerAnswers(const char* display) {
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(display, &screen);
    const bool answers = xcb_connection_has_error(connection) == 0 &&
                         screen < xcb_setup_roots_length(xcb_get_setup(connection));
    xcb_disconnect(connection);
    return answers;
}

}  // namespace

// The X11 plugin (Qt's default here) needs DISPLAY, unless WAYLAND_DISPLAY lets Qt
// pick Wayland; the Wayland plugin needs WAYLAND_DISPLAY. Other plugins (offscreen,
// vnc...) are left to themselves.
std::string DisplayProblem() {
    const char* requested = Variable("QT_QPA_PLATFORM");
    const char* display = Variable("DISPLAY");
    const char* wayland = Variable("WAYLAND_DISPLAY");
    const bool x11 = requested == nullptr || StartsWith(requested, "xcb");
    const bool waylandAsked = requested != nullptr && StartsWith(requested, "wayland");
    if ((x11 && display == nullptr && wayland == nullptr) || (waylandAsked && wayland == nullptr))
        return "no display found (DISPLAY and WAYLAND_DISPLAY are unset)";
    const bool x11Chosen = x11 && display != nullptr && (requested != nullptr || wayland == nullptr);
    if (x11Chosen && !XServerAnswers(display)) return std::string("cannot open the X display ") + display;
    return {};
}

}  // namespace platform
