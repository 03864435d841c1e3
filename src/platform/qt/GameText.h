// One line of the game's text on a painter, bold as asked at any scale. The face has
// no bold of its own, so Qt synthesises one; that synthesis is right only for glyphs
// drawn unscaled below Qt's glyph-cache size. On a scaled painter, text that lands on
// a whole device size of a line's text is drawn unscaled at that size, so that the
// synthesis applies; elsewhere (other sizes, the 48 and 72 pt figures) it is thin or
// missing, and the text is drawn here as an outline widened in proportion to its size.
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
