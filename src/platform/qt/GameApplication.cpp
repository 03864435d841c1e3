#include "platform/qt/GameApplication.h"

#include "platform/qt/DisplayCheck.h"
#include "platform/qt/GameFont.h"

namespace platform {

std::unique_ptr<QApplication> StartGameApplication(const char* program, char* argv0) {
    if (!PointQtAtAnsweringDisplay(program)) return nullptr;
    PrepareGameFont();  // meanwhile Qt connects to the display
    // Qt keeps both for the application's life; its own options are not the game's.
    static int argc = 1;
    static char* argv[] = {argv0, nullptr};
    auto app = std::make_unique<QApplication>(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);  // the game decides when it ends
    // The window's class (X11) and app id (Wayland) tie it to its menu entry
    // (desktop/invalid.zentrova.Zentrova.desktop), whose icon the desktop then shows.
    QApplication::setApplicationName(QStringLiteral("Zentrova"));
    QApplication::setDesktopFileName(QStringLiteral("invalid.zentrova.Zentrova"));
    return app;
}

}  // namespace platform
