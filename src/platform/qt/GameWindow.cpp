#include "platform/qt/GameWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>

#include <utility>

#include "platform/WindowLayout.h"
#include "platform/qt/ImageSurfaces.h"

namespace platform {

GameWindow::GameWindow(ImageSurfaces* surfaces, const QColor& background)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      surfaces_(surfaces),
      background_(background) {
    setFixedSize(layout::kClientWidth, layout::kClientHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, background_);
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    installEventFilter(this);
    FollowScreenRatio();
}

void GameWindow::FollowScreenRatio() {
    if (devicePixelRatioF() != surfaces_->Ratio()) surfaces_->SetRatio(devicePixelRatioF());
}

bool GameWindow::event(QEvent* event) {
    // Moved to another screen, or the screen's scale changed (which Qt 6.4 reports as
    // a screen change too).
    if (event->type() == QEvent::ScreenChangeInternal) {
        FollowScreenRatio();
        update();
    }
    return QWidget::event(event);
}

void GameWindow::paintEvent(QPaintEvent* event) {
    FollowScreenRatio();  // in case the ratio changed without a screen change event
    const QImage& back = surfaces_->Image(Surface::Window);
    const qreal ratio = back.devicePixelRatio();
    QPainter painter(this);
    const QRect area = event->rect();
    const QRect deviceArea =
        QRectF(area.x() * ratio, area.y() * ratio, area.width() * ratio, area.height() * ratio).toAlignedRect();
    const QRect covered = deviceArea.intersected(back.rect());
    if (covered != deviceArea) painter.fillRect(area, background_);
    // The back buffer is already in device pixels: draw it one to one.
    painter.scale(1 / ratio, 1 / ratio);
    if (!covered.isEmpty()) painter.drawImage(QRectF(covered), back, QRectF(covered));
    if (firstPaintHandler) std::exchange(firstPaintHandler, nullptr)();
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
    if (type == QEvent::KeyPress && keyHandler) return keyHandler(watched, static_cast<QKeyEvent*>(event));
    return QWidget::eventFilter(watched, event);
}

}  // namespace platform
