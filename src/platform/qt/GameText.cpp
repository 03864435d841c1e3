#include "platform/qt/GameText.h"

#include <QFontDatabase>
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

}  // namespace

bool NeedsOwnBold(const QPainter& painter, const QFont& font) {
    if (!font.bold() || HasBoldFace(font.family())) return false;
    const QTransform toDevice = painter.deviceTransform();
    return toDevice.type() > QTransform::TxTranslate || font.pixelSize() >= kLargestCachedGlyph;
}

void DrawGameText(QPainter& painter, const QPointF& origin, const QString& text, const QFont& font) {
    if (!NeedsOwnBold(painter, font)) {
        painter.setFont(font);
        painter.drawText(origin, text);
        return;
    }
    QFont regular = font;
    regular.setBold(false);
    const qreal widening = font.pixelSize() * kBoldWidening;
    // The outline's pen widens each stem by half its width on both sides. FreeType's
    // bold, which draws this size unscaled when it is below the glyph cache's, keeps
    // the left and bottom edges and grows right and up instead: for those sizes the
    // outline moves by half the pen, so that the glyphs cover the same place at every
    // scale.
    const bool freeTypeUnscaled = font.pixelSize() < kLargestCachedGlyph;
    const QPointF shift = freeTypeUnscaled ? QPointF(widening / 2, -widening / 2) : QPointF();
    QPainterPath outline;
    outline.addText(origin + shift, regular, text);
    const QColor colour = painter.pen().color();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, widening, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.setBrush(colour);
    painter.drawPath(outline);
    painter.restore();
}

}  // namespace platform
