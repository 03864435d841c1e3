/*
 * Passes text and boxes on to the platform layer for a given surface, converting point sizes,
 * style numbers and box corners on the way.
 */
#include "games/Game4Surface.h"

#include "app/Runtime.h"
#include "platform/WindowLayout.h"

namespace ProgFunction {

bool PrintTextOn(platform::Surface surface, std::int16_t x, std::int16_t y, const ProgMain::Text& text,
                 std::int32_t colour, std::int16_t size, std::int16_t style) {
    // A size below 1 draws nothing and is reported as false.
    if (size < 1) return false;
    platform::Font font;
    font.pixelSize = platform::layout::PointsToPixels(size);
    font.bold = style == 1 || style == 3;
    font.italic = style == 2 || style == 3;
    ProgMain::Os().DrawText(surface, x, y, text, font, static_cast<platform::Colour>(colour));
    return true;
}

void FillBoxOn(platform::Surface surface, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
               std::int32_t colour) {
    // Corners 0 and 9 are passed on as 0 and 10, which keeps the last column and row inside the
    // box.
    ProgMain::Os().FillBox(surface, x1, y1, x2 + 1, y2 + 1, static_cast<platform::Colour>(colour));
}

}  // namespace ProgFunction
