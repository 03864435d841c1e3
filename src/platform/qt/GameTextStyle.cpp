/*
 * Draws captions through DrawGameText when the painter needs its widened bold, and leaves the
 * others, empty ones included, to the proxied style.
 */
#include "platform/qt/GameTextStyle.h"

#include <QFontMetricsF>
#include <QPainter>

#include "platform/qt/GameText.h"

namespace platform {

void GameTextStyle::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
                                 bool enabled, const QString& text, QPalette::ColorRole textRole) const {
    if (text.isEmpty() || !NeedsOwnBold(*painter, painter->font())) {
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
        return;
    }
    const QFont font = painter->font();
    const QFontMetricsF metrics(font);
    const qreal width = metrics.horizontalAdvance(text);
    // DrawGameText takes a baseline start, not a rectangle, so alignment is worked out here:
    // metrics 20 high centred in a rect 30 high start 5 down, and the ascent is added for the
    // baseline.
    qreal x = rect.left();
    if (flags & Qt::AlignHCenter) x += (rect.width() - width) / 2;
    if (flags & Qt::AlignRight) x = rect.left() + rect.width() - width;
    qreal y = rect.top();
    if (flags & Qt::AlignVCenter) y += (rect.height() - metrics.height()) / 2;
    if (flags & Qt::AlignBottom) y = rect.top() + rect.height() - metrics.height();
    painter->save();
    if (textRole != QPalette::NoRole) painter->setPen(palette.color(textRole));
    DrawGameText(*painter, QPointF(x, y + metrics.ascent()), text, font);
    painter->restore();
}

}  // namespace platform
