/*
 * Supplies the MakeDrawing that gives the fake platform real pixels.
 */
#include "support/qt/QtDrawing.h"

namespace fake {

std::unique_ptr<Drawing> MakeDrawing(double ratio) { return std::make_unique<QtDrawing>(ratio); }

}  // namespace fake
