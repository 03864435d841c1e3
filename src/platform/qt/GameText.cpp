#include "platform/qt/GameText.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <map>

namespace platform {
namespace {

// Qt caches glyphs, and synthesises their bold, only below this device size; larger
// text is filled from unwidened outlines.
constexpr qreal kLargestCachedGlyph = 64;
// FreeType's synthetic bold widens each stem by 1/24 of the size.
constexpr qreal kBoldWidening = 1.0 / 24;

bool HasBoldFace(const QString& family) {
    static std::map<QString, bool> known;
    auto found = known.find(family);
    if (found == known.end()) {
        bool bold = false;
        for (const QString& style : QFontDatabase::styles(family))
            bold = bold || QFontDatabase::weight(family, style) >= QFont::Bold;
        found = known.emplace(family, bold).first;
    }
    return found->second;
}

bool NeedsOwnBold(const QPainter& painter, const QFont& font) {
    if (!font.bold() || HasBoldFace(font.family())) return false;
    const QTransform toDevice = painter.deviceTransform();
    return toDevice.type() > QTransform::TxTranslate || font.pixelSize() >= kLargestCachedGlyph;
}

}  // namespace

void DrawGameText(QPainter& painter, const QPointF& origin, const QString& text, const QFont& font) {
    if (!NeedsOwnBold(painter, font)) {
        painter.setFont(font);
        painter.drawText(origin, text);
        return;
    }
    QFont regular = font;
    regular.setBold(false);
    QPainterPath outline;
    outline.addText(origin, regular, text);
    const QColor colour = painter.pen().color();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, font.pixelSize() * kBoldWidening, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.setBrush(colour);
    painter.drawPath(outline);
    painter.restore();
}

void GameTextStyle::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
                                 bool enabled, const QString& text, QPalette::ColorRole textRole) const {
    if (text.isEmpty() || !NeedsOwnBold(*painter, painter->font())) {
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
        return;
    }
    const QFont font = painter->font();
    const QFontMetricsF metrics(font);
    const qreal width = metrics.horizontalAdvance(text);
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
