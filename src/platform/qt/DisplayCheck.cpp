#include "platform/qt/DisplayCheck.h"

#include <QByteArray>
#include <QLibraryInfo>
#include <QString>

#include <wayland-client.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace platform {
namespace {

const char* Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}


// Runs a connection check on a thread of its own and waits for it until the deadline.
// Nullopt: no answer in time. A server that accepted the connection and then stopped
// keeps that thread blocked for good; it is left behind, and holds nothing the game
// needs.
std::optional<bool> AnswerWithinDeadline(std::function<bool()> check) {
    auto answer = std::make_shared<std::promise<bool>>();
    std::future<bool> result = answer->get_future();
    std::thread([answer, check = std::move(check)] { answer->set_value(check()); }).detach();
    if (result.wait_for(kDisplayAnswerDeadline) != std::future_status::ready) return std::nullopt;
    return result.get();
}

// How one plugin Qt may try answered.
struct Candidate {
    std::string problem;  // empty when it answers
    bool unset = false;   // the variable naming its display is unset
};

std::string PluginName(const std::string& entry) { return entry.substr(0, entry.find(':')); }

Candidate TryX() {
    const char* display = Variable("DISPLAY");
    if (display == nullptr) return {"no display found (DISPLAY is unset)", true};
    const std::optional<bool> answer = AnswerWithinDeadline([name = std::string(display)] { return XServerAnswers(name); });
    if (!answer) return {std::string("the X display ") + display + " does not answer"};
    if (!*answer) return {std::string("cannot open the X display ") + display};
    return {};
}

Candidate TryWayland(const std::string& plugin, const std::filesystem::path& platformPlugins) {
    const char* name = Variable("WAYLAND_DISPLAY");
    if (name == nullptr) return {"no display found (WAYLAND_DISPLAY is unset)", true};
    const std::string base = PluginName(plugin);
    const std::string library = base == "wayland" ? "libqwayland-generic.so" : "libq" + base + ".so";
    if (!std::filesystem::exists(platformPlugins / library)) {
        return {std::string("cannot use the Wayland display ") + name +
                " without Qt's Wayland plugin (Debian package qt6-wayland)"};
    }
    // A socket handed down by the compositor is Qt's to take; checking would use it up.
    if (Variable("WAYLAND_SOCKET") != nullptr) return {};
    const std::optional<bool> answer = AnswerWithinDeadline([display = std::string(name)] { return WaylandAnswers(display); });
    if (!answer) return {std::string("the Wayland display ") + name + " does not answer"};
    if (!*answer) return {std::string("cannot open the Wayland display ") + name};
    return {};
}

// The plugins to try, in order: those QT_QPA_PLATFORM lists, else Wayland when a
// Wayland display is named, then X11. (A Wayland session's XDG_SESSION_TYPE adds
// nothing: a session without WAYLAND_DISPLAY names no compositor to try.)
std::vector<std::string> PluginsInQtsOrder() {
    std::vector<std::string> plugins;
    if (const char* requested = Variable("QT_QPA_PLATFORM")) {
        const std::string list = requested;
        for (std::size_t start = 0; start <= list.size();) {
            const std::size_t end = std::min(list.find(';', start), list.size());
            if (end > start) plugins.push_back(list.substr(start, end - start));
            start = end + 1;
        }
        return plugins;
    }
    if (Variable("WAYLAND_DISPLAY") != nullptr) plugins.emplace_back("wayland");
    plugins.emplace_back("xcb");
    return plugins;
}

}  // namespace

// Connects and hangs up: on a local display this costs well under a millisecond. Asked
// for the screen number, libxcb also refuses a screen the server lacks (":0.1").
bool XServerAnswers(const std::string& display) {
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(display.c_str(), &screen);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

bool WaylandAnswers(const std::string& name) {
    wl_display* display = wl_display_connect(name.c_str());
    if (display == nullptr) return false;
    const bool answers = wl_display_roundtrip(display) >= 0;
    wl_display_disconnect(display);
    return answers;
}

DisplayChoice ChooseDisplay(const std::filesystem::path& platformPlugins) {
    std::optional<Candidate> first;  // the first that failed, preferring a display that was named
    for (const std::string& plugin : PluginsInQtsOrder()) {
        const std::string base = PluginName(plugin);
        Candidate tried;
        if (base == "xcb") {
            tried = TryX();
        } else if (base.rfind("wayland", 0) == 0) {
            tried = TryWayland(plugin, platformPlugins);
        } else {
            return {};  // offscreen, vnc...: nothing to check, Qt's own choice stands
        }
        if (tried.problem.empty()) return {plugin, {}};
        if (!first || (first->unset && !tried.unset)) first = tried;
    }
    if (Variable("DISPLAY") == nullptr && Variable("WAYLAND_DISPLAY") == nullptr) {
        return {{}, "no display found (DISPLAY and WAYLAND_DISPLAY are unset)"};
    }
    return {{}, first ? first->problem : "no display found"};
}

DisplayChoice ChooseDisplay() {
    return ChooseDisplay(QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString() + "/platforms");
}

bool PointQtAtAnsweringDisplay(const char* program) {
    const DisplayChoice display = ChooseDisplay();
    if (!display.problem.empty()) {
        std::fprintf(stderr, "%s: %s\n", program, display.problem.c_str());
        return false;
    }
    if (!display.plugin.empty()) qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(display.plugin));
    return true;
}

}  // namespace platform
