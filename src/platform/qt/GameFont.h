// The game's one typeface: a Japanese gothic whose ASCII is exactly half and whose
// full-width characters are exactly one pixel size wide, so columns of text line up.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>

namespace platform {

// IPAGothic's own file, read when fontconfig does not list the face.
inline constexpr char kIpaGothicFile[] = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
// It is 6.2 MB; a font file over 16 MiB is not the one the game looks for.
inline constexpr std::uintmax_t kMaxFontFileBytes = 16 * 1024 * 1024;

// The family the game draws with, looked up once per run, before anything else asks
// Qt for a font. IPAGothic comes from the bytes of its file, read once through the
// regular-file reader: Qt then draws from memory and no paint ever opens the file
// again, whatever is put in its place. When the file fontconfig lists cannot be read
// (a FIFO, a vanished file), fontconfig is told to forget it first, so that no
// paint waits on it either.
QString GameFontFamily();
// Starts the lookup's own work (fontconfig, reading the file) on a thread of its
// own, before the Qt application exists, so that it overlaps the window system's
// start-up; GameFontFamily() then takes its result. Without it, GameFontFamily()
// does that work itself.
void PrepareGameFont();

// The lookup behind GameFontFamily, given the installed families, IPAGothic's file
// and whether fontconfig lists that file. A listed file is IPAGothic; else "Noto Sans
// Mono CJK JP" when installed, else the file itself. When none of these can be had it
// prints one line (the face looked for and its Debian package, or the font file
// that could not be read) and names IPAGothic, so that the game goes on with
// whatever face Qt substitutes.
QString FindGameFontFamily(const QStringList& installed, const std::string& fontFile, bool listed);

// Always by pixel size, so the layout does not move with the screen's DPI.
QFont GameFont(int pixelSize, bool bold = false, bool italic = false);

}  // namespace platform
