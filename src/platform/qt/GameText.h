// One line of the game's text on a painter, bold as asked at any scale. The face has
// no bold of its own, so Qt synthesises one; that synthesis is right only for glyphs
// drawn unscaled below Qt's glyph-cache size. Elsewhere (a scaled painter, the 48 and
// 72 pt figures) it is thin or missing, and the text is drawn here as an outline
// widened in proportion to its size instead.
#pragma once

#include <QFont>
#include <QPointF>
#include <QString>

class QPainter;

namespace platform {

// Whether DrawGameText widens the outline itself for this font on this painter.
bool NeedsOwnBold(const QPainter& painter, const QFont& font);

// Draws text in the painter's pen colour with the start of its baseline at origin.
void DrawGameText(QPainter& painter, const QPointF& origin, const QString& text, const QFont& font);

}  // namespace platform
