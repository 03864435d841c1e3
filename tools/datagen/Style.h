// Colours and type shared by the title, the result band, the comment frame and
// the icon, so they read as one set on the game's pale-green window.
#pragma once

#include <QFont>
#include <QRgb>
#include <QString>

class QPainter;

namespace datagen::style {

inline constexpr QRgb kWindow = 0xFFC0FFC0;     // the window's background, RGB(192, 255, 192)
inline constexpr QRgb kInk = 0xFF123D2C;        // darkest green, outlines
inline constexpr QRgb kDeepGreen = 0xFF1E6B4A;  // borders, tags, lettering
inline constexpr QRgb kLeafGreen = 0xFF3E9E6E;  // lighter lettering, tag tops
inline constexpr QRgb kMint = 0xFFE9FFE6;       // pale ground of the title
inline constexpr QRgb kCream = 0xFFFFFCEE;      // light ground under the game's text
inline constexpr QRgb kWhite = 0xFFFFFFFF;
inline constexpr QRgb kGold = 0xFFF2B33D;       // ornaments
inline constexpr QRgb kCoral = 0xFFEE7657;      // a warm accent in the title

// The game's face. Throws when the font is not installed, since a fallback face
// would silently change every picture.
QFont GameFont(int pixelSize, bool proportional = false);

// The light ground of the result and comment bands: a cream panel with a thin
// deep-green rounded border, over the window's green at the corners.
void DrawCreamPanel(QPainter& p, int width, int height, qreal cornerRadius);

}  // namespace datagen::style
