// The game's one typeface: a Japanese gothic whose ASCII is exactly half and whose
// full-width characters are exactly one pixel size wide, so columns of text line up.
#pragma once

#include <QFont>
#include <QString>

namespace platform {

// "IPAGothic" when installed, else "Noto Sans Mono CJK JP", else IPAGothic loaded
// straight from its file. Looked up once per run.
QString GameFontFamily();

// Always by pixel size, so the layout does not move with the screen's DPI.
QFont GameFont(int pixelSize, bool bold = false, bool italic = false);

}  // namespace platform
