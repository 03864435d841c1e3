// The game's Qt application, as the game and its start-up bench make it.
#pragma once

#include <QApplication>

#include <memory>

namespace platform {

// Checks that a display answers and points Qt at it, starts the font's lookup beside
// Qt's own start-up, and makes the application, named after the game's menu entry.
// Nothing, after the one line "<program>: <problem>", when no display answers.
std::unique_ptr<QApplication> StartGameApplication(const char* program, char* argv0);

}  // namespace platform
