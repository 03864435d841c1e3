// The game's one top-level window: a fixed 480 x 405 client area that shows the back
// buffer under its child widgets, and hands closes and keys to its owner. The
// surfaces follow the device pixel ratio of the screen it is on.
#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class QKeyEvent;

namespace platform {

class ImageSurfaces;

class GameWindow : public QWidget {
    Q_OBJECT

public:
    GameWindow(ImageSurfaces* surfaces, const QColor& background);

    // Asked on every close from the window manager. While it is set the window
    // always stays (see closeEvent); unset, the close goes ahead.
    std::function<void()> closeHandler;
    // Sees every key press of the window and its buttons first; true swallows it.
    std::function<bool(QObject*, const QKeyEvent*)> keyHandler;
    // Called at the window's first paint, and then let go.
    std::function<void()> firstPaintHandler;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FollowScreenRatio();

    ImageSurfaces* surfaces_;
    QColor background_;
};

}  // namespace platform
