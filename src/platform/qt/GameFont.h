// The game's one typeface: a Japanese gothic whose ASCII is exactly half and whose
// full-width characters are exactly one pixel size wide, so columns of text line up.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>

namespace platform {

// IPAGothic's own file, added by hand when fontconfig does not list the face.
inline constexpr char kIpaGothicFile[] = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
// It is 6.2 MB; a font file over 16 MiB is not the one the game looks for.
inline constexpr std::uintmax_t kMaxFontFileBytes = 16 * 1024 * 1024;

// "IPAGothic" when installed, else "Noto Sans Mono CJK JP", else IPAGothic loaded
// straight from its file. Looked up once per run.
QString GameFontFamily();

// The lookup behind GameFontFamily, given the installed families and the file to fall
// back on. Without any of them it prints one line (the face looked for and its
// Debian package, or the font file that could not be read) and names IPAGothic, so
// that the game goes on with whatever face Qt substitutes.
QString FindGameFontFamily(const QStringList& installed, const std::string& fontFile);

// Always by pixel size, so the layout does not move with the screen's DPI.
QFont GameFont(int pixelSize, bool bold = false, bool italic = false);

}  // namespace platform
