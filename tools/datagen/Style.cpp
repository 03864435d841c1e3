/*
 * Sets up the shared font and panel, making sure that the exact family asked for is the one in
 * use.
 */
#include "Style.h"

#include <QFontInfo>
#include <QPainter>

#include <stdexcept>

namespace datagen::style {

QFont GameFont(int pixelSize, bool proportional) {
    const QString family = proportional ? QStringLiteral("IPAPGothic") : QStringLiteral("IPAGothic");
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(true);
    font.setHintingPreference(QFont::PreferNoHinting);
    // Keeps Qt from borrowing missing glyphs from another font.
    font.setStyleStrategy(QFont::NoFontMerging);
    // QFontInfo reports the family actually matched, which exposes a substitution.
    if (QFontInfo(font).family() != family)
        throw std::runtime_error("font " + family.toStdString() + " is not installed (fonts-ipafont-gothic)");
    return font;
}

void DrawCreamPanel(QPainter& p, int width, int height, qreal cornerRadius) {
    p.fillRect(0, 0, width, height, QColor::fromRgb(kWindow));
    p.setPen(QPen(QColor::fromRgb(kDeepGreen), 2));
    p.setBrush(QColor::fromRgb(kCream));
    // The 2-pixel pen straddles the path, so the 1-pixel inset keeps the whole border inside.
    p.drawRoundedRect(QRectF(1, 1, width - 2, height - 2), cornerRadius, cornerRadius);
}

}  // namespace datagen::style
