// Drawing on a surface other than the canvas, e.g. the hidden picture holder PicBack,
// with the same conventions as the canvas operations: sizes in points, style 1 bold,
// boxes with both corners included.
#pragma once

#include <cstdint>

#include "app/Text.h"
#include "platform/Platform.h"

namespace ProgFunction {

bool PrintTextOn(platform::Surface surface, std::int16_t x, std::int16_t y, const ProgMain::Text& text,
                 std::int32_t colour, std::int16_t size, std::int16_t style);
void FillBoxOn(platform::Surface surface, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
               std::int32_t colour);

}  // namespace ProgFunction
