#include "platform/qt/GameWindow.h"

#include <QCloseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "platform/WindowLayout.h"

namespace platform {

GameWindow::GameWindow(const QImage* backBuffer, const QColor& background)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      backBuffer_(backBuffer),
      background_(background) {
    setFixedSize(layout::kClientWidth, layout::kClientHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, background_);
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    installEventFilter(this);
}

void GameWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect area = event->rect();
    const QRect covered = area.intersected(backBuffer_->rect());
    if (covered != area) painter.fillRect(area, background_);
    if (!covered.isEmpty()) painter.drawImage(covered.topLeft(), *backBuffer_, covered);
}

void GameWindow::closeEvent(QCloseEvent* event) {
    // The game ends by returning from its own code, never by losing its window, so a
    // close it allows is ignored too: the window goes when the platform goes.
    if (closeHandler) {
        closeHandler();
        event->ignore();
    } else {
        event->accept();
    }
}

bool GameWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && keyHandler) return keyHandler(watched, event);
    return QWidget::eventFilter(watched, event);
}

}  // namespace platform
