// The game's one top-level window: a fixed 480 x 405 client area that shows the back
// buffer under its child widgets, and hands closes and keys to its owner.
#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

namespace platform {

class GameWindow : public QWidget {
    Q_OBJECT

public:
    GameWindow(const QImage* backBuffer, const QColor& background);

    // Asked on every close from the window manager. While it is set the window
    // always stays (see closeEvent); unset, the close goes ahead.
    std::function<void()> closeHandler;
    // Sees every key event of the window and its buttons first; true swallows it.
    std::function<bool(QObject*, QEvent*)> keyHandler;

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const QImage* backBuffer_;
    QColor background_;
};

}  // namespace platform
