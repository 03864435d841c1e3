// The game's three drawing surfaces as DIB sections: the canvas, the picture holder
// and the window's back buffer, with GDI fills, text, BitBlt copies and WIC pictures.
//
// Callers work in the game's logical pixels; the sections hold device pixels, Ratio()
// of them per logical pixel (the window's DPI / 96), so text and pictures are drawn at
// the screen's own resolution. A logical edge v lies on device edge round(v * ratio),
// for boxes, copies and clips alike, so that neighbouring areas meet without a seam.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/win32/GameFonts.h"
#include "platform/win32/WindowsApi.h"

namespace platform {

struct Picture;

class DibSurfaces {
public:
    // The fonts must outlive the surfaces.
    DibSurfaces(GameFonts& fonts, double ratio = 1);
    ~DibSurfaces();
    DibSurfaces(const DibSurfaces&) = delete;
    DibSurfaces& operator=(const DibSurfaces&) = delete;

    double Ratio() const { return ratio_; }
    // Brings every surface to a new ratio. What is already drawn is resampled, so it
    // stays in place, if softer, until the game draws it again.
    void SetRatio(double ratio);
    // Device pixels per logical edge, the rounding every drawing follows.
    int DeviceEdge(long long logical) const;

    void FillBox(Surface surface, int x1, int y1, int x2, int y2, Colour colour);
    void DrawText(Surface surface, int x, int y, const std::u32string& text, const Font& font, Colour colour);
    void CopyBlock(Surface source, int sourceX, int sourceY, int width, int height, Surface destination,
                   int destinationX, int destinationY);
    void ResizeSurface(Surface surface, int width, int height);
    // Loads a picture into PicBack, which takes its size; false (PicBack unchanged,
    // one line on stderr) when the file is missing, unreadable, not a regular file,
    // over the cap or not a picture. Above ratio 1 its 2x drawing is shown where
    // there is one.
    bool LoadPicture(const std::string& path);

    int LogicalWidth(Surface surface) const { return Of(surface).logicalWidth; }
    int LogicalHeight(Surface surface) const { return Of(surface).logicalHeight; }
    int DeviceWidth(Surface surface) const { return Of(surface).width; }
    int DeviceHeight(Surface surface) const { return Of(surface).height; }
    // The memory DC that holds the surface's section, for BitBlt to the window.
    HDC Dc(Surface surface) const { return Of(surface).dc; }
    // A device pixel in the game's 0x00BBGGRR form.
    Colour DevicePixel(Surface surface, int x, int y) const;

private:
    struct Dib {
        HDC dc = nullptr;
        HBITMAP bitmap = nullptr;
        HGDIOBJ original = nullptr;
        std::uint32_t* bits = nullptr;  // top-down rows of 0x00RRGGBB
        int width = 0, height = 0;      // device pixels
        int logicalWidth = 0, logicalHeight = 0;
    };
    static std::size_t Index(Surface surface) { return static_cast<std::size_t>(surface); }
    Dib& Of(Surface surface) { return dibs_[Index(surface)]; }
    const Dib& Of(Surface surface) const { return dibs_[Index(surface)]; }
    // A section of the given logical size at the current ratio, filled with colour.
    Dib MakeDib(int logicalWidth, int logicalHeight, Colour colour) const;
    static void Free(Dib& dib);
    RECT DeviceRect(int x, int y, int width, int height) const;
    // The box around what the text inks when drawn at ratio 1 in its cell.
    static RECT InkAtRatioOne(const RECT& cell, int x, int baseline, const std::wstring& line,
                              const std::vector<int>& advances, HFONT face);

    GameFonts& fonts_;
    double ratio_ = 1;
    std::array<Dib, 3> dibs_{};  // by Surface
};

// 0x00BBGGRR to a DIB's 0x00RRGGBB and back: the same swap both ways.
constexpr std::uint32_t SwapRedBlue(std::uint32_t colour) {
    return ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}

}  // namespace platform
