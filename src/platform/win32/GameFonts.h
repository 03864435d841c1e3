// The game's one typeface on Windows: IPAGothic, shipped beside the game and added
// for this process only from the bytes of its file, so that no system font is
// needed and the face cannot change under a running game. Fonts are made by pixel
// size (the em), as on Linux, and kept for the game's life.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/win32/WindowsApi.h"

namespace platform {

// Beside the program, relative to its folder.
inline constexpr char kGameFontFile[] = "fonts/ipag.ttf";
inline constexpr wchar_t kGameFontFace[] = L"IPAGothic";
// IPAGothic is 6.2 MB; a file over 16 MiB is not the one the game ships.
inline constexpr std::uintmax_t kMaxGameFontBytes = 16 * 1024 * 1024;

// One line of text laid out at ratio 1, in logical pixels.
struct LineLayout {
    std::vector<int> ends;  // where each character's advance ends, from the line's start
    int ascent = 0;
    int height = 0;
    int Width() const { return ends.empty() ? 0 : ends.back(); }
};

// Device advances of a line laid out at ratio 1 that starts at logical x: each
// character starts on the device edge round((x + start) * ratio) of its logical
// place, so the line lines up at every ratio with its drawing at ratio 1.
std::vector<int> DeviceAdvances(const LineLayout& line, int x, double ratio);

class GameFonts {
public:
    GameFonts() = default;
    ~GameFonts();
    GameFonts(const GameFonts&) = delete;
    GameFonts& operator=(const GameFonts&) = delete;

    // Adds the face from the file at path; false, with one line on stderr, when it is
    // missing, not a regular file, over the cap or not a font. The game then draws in
    // whatever face Windows puts in its place.
    bool AddFace(const std::string& path);
    bool HasFace() const { return added_ != nullptr; }

    // The game's face at a pixel size of at least 1, grey anti-aliased (no colour
    // fringes on the canvas); bold and italic synthesised by GDI.
    HFONT Get(int pixelSize, bool bold, bool italic = false);

    // The line in the face at pixelSize (any DC serves to measure it). The characters
    // keep the plain face's advances, half and full width, bold or not: GDI's bold
    // would add a pixel to each, and the columns of the game's lines would drift.
    LineLayout Measure(HDC dc, const std::wstring& text, int pixelSize, bool bold, bool italic = false);

private:
    HANDLE added_ = nullptr;
    std::map<std::tuple<int, bool, bool>, HFONT> fonts_;
};

}  // namespace platform
