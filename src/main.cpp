// Zentrova: starts Qt in Japanese, builds the real platform and runs the game on it.
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "app/Program.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtTranslation.h"

namespace {

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Qt aborts when it cannot reach a display; say so plainly instead. The X11 plugin
// (Qt's default here) needs DISPLAY, unless WAYLAND_DISPLAY lets Qt pick Wayland;
// the Wayland plugin needs WAYLAND_DISPLAY. Other plugins (offscreen, vnc...) are
// left to themselves.
bool DisplayAvailable() {
    const char* requested = std::getenv("QT_QPA_PLATFORM");
    const bool unset = requested == nullptr || *requested == '\0';
    if (unset || std::strncmp(requested, "xcb", 3) == 0) return Set("DISPLAY") || Set("WAYLAND_DISPLAY");
    if (std::strncmp(requested, "wayland", 7) == 0) return Set("WAYLAND_DISPLAY");
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (!DisplayAvailable()) {
        std::fprintf(stderr, "zentrova: no display found (DISPLAY and WAYLAND_DISPLAY are unset)\n");
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);  // the game decides when it ends
    // The window's class and desktop file name tie it to its menu entry
    // (desktop/invalid.zentrova.Zentrova.desktop), whose icon the desktop then shows.
    QApplication::setApplicationName(QStringLiteral("Zentrova"));
    QApplication::setDesktopFileName(QStringLiteral("invalid.zentrova.Zentrova"));

    // Qt's own buttons (the Yes/No box) in Japanese: はい / いいえ.
    const auto translation = platform::InstallQtTranslation();

    try {
        platform::QtPlatform os;
        return ProgMain::RunProgram(os);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zentrova: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "zentrova: unexpected error\n");
    }
    return 1;
}
