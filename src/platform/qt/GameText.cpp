#include "platform/qt/GameText.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <map>

namespace platform {
namespace {

// Qt caches glyphs, and synthesises their bold, only below this device size; larger
// text is filled from unwidened outlines.
constexpr qreal kLargestCachedGlyph = 64;
// Up to this device size FreeType's bold of a scaled text inks where the text inks at
// ratio 1, within the box around that ink; at 60 px a digit's emboldened foot reaches
// a device pixel below it.
constexpr int kLargestDeviceBold = 48;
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

// The size in device pixels at which text of this font lands on this painter, when
// the painter only scales it, equally both ways, to a whole number of pixels; else 0.
int WholeDevicePixelSize(const QPainter& painter, const QFont& font) {
    const QTransform toDevice = painter.deviceTransform();
    if (toDevice.type() > QTransform::TxScale || toDevice.m11() != toDevice.m22() || toDevice.m11() <= 0) return 0;
    const qreal size = font.pixelSize() * toDevice.m11();
    return size == std::floor(size) ? static_cast<int>(size) : 0;
}

// Text drawn at its device size on an unscaled painter, where FreeType's own bold
// applies: the scaled painter's origin and clip, the font at the device's size.
void DrawAtDeviceSize(QPainter& painter, const QPointF& origin, const QString& text, const QFont& font, int size) {
    const QPointF at = painter.deviceTransform().map(origin);
    QFont scaled = font;
    scaled.setPixelSize(size);
    painter.save();
    painter.setWorldTransform(painter.deviceTransform().inverted() * painter.worldTransform());
    painter.setFont(scaled);
    painter.drawText(at, text);
    painter.restore();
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
    // Scaled to a whole size of a line's text, FreeType's bold is right again at the
    // device's resolution, and costs a hundredth of the outline's.
    if (const int size = WholeDevicePixelSize(painter, font); size > 0 && size <= kLargestDeviceBold) {
        DrawAtDeviceSize(painter, origin, text, font, size);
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
