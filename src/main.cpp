// Zentrova: starts Qt in Japanese, builds the real platform and runs the game on it.
#include <QApplication>

#include <cstdio>
#include <exception>
#include <string>

#include "app/Program.h"
#include "platform/qt/DisplayCheck.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtTranslation.h"

int main(int argc, char** argv) {
    if (const std::string problem = platform::DisplayProblem(); !problem.empty()) {
        std::fprintf(stderr, "zentrova: %s\n", problem.c_str());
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
