/*
 * Draws boxes, text, block copies and pictures into three in-memory bitmaps, each selected into a
 * memory DC of its own. Boxes, text and copies are clipped in logical pixels first, and only the
 * resulting edges become device pixels, through one shared rounding. MakeDib builds a bitmap and
 * Free releases it, so a surface is replaced by making the new one, freeing the old and storing
 * the new handles. A bitmap that could not be made has a null DC, and drawing on it does nothing.
 * Each DC rests in COLORONCOLOR mode; code that switches to HALFTONE switches back.
 */
#include "platform/win32/DibSurfaces.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/CopyClip.h"
#include "platform/DoubleSizePath.h"
#include "platform/MissingFile.h"
#include "platform/PictureHeader.h"
#include "platform/WindowLayout.h"
#include "platform/win32/WicPicture.h"
#include "platform/win32/WideText.h"

namespace platform {
namespace {

// Limits logical pixels, so a side may still reach 65536 device pixels at the largest ratio.
constexpr int kMaxSurfaceSide = 8192;
constexpr double kMinRatio = 0.25;
constexpr double kMaxRatio = 8;
constexpr Colour kWhite = 0xFFFFFF;

BITMAPINFO TopDownInfo(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // rows from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// FillRect leaves out the right and bottom edges, so boxes that share an edge do not overlap.
void Fill(HDC dc, const RECT& box, Colour colour) {
    HBRUSH brush = CreateSolidBrush(colour & 0xFFFFFFu);  // a COLORREF is 0x00BBGGRR too
    FillRect(dc, &box, brush);
    DeleteObject(brush);
}

}  // namespace

// The ratio is set before the body runs because MakeDib sizes by it. The window's surface is made
// directly since it starts in the background colour, where ResizeSurface would give white.
DibSurfaces::DibSurfaces(GameFonts& fonts, double ratio) : fonts_(fonts), ratio_(std::clamp(ratio, kMinRatio, kMaxRatio)) {
    ResizeSurface(Surface::Canvas, layout::kCanvas.width, layout::kCanvas.height);
    ResizeSurface(Surface::PicBack, layout::kPicBack.width, layout::kPicBack.height);
    Of(Surface::Window) = MakeDib(layout::kClientWidth, layout::kClientHeight, layout::kBackground);
}

DibSurfaces::~DibSurfaces() {
    for (Dib& dib : dibs_) Free(dib);
}

// Halves go up, below zero too: at ratio 1.25 the logical edges 1, 2 and 3 land on 1, 3 and 4.
int DibSurfaces::DeviceEdge(long long logical) const {
    return static_cast<int>(std::floor(static_cast<double>(logical) * ratio_ + 0.5));
}

// Rounds both edges rather than the size, so equal logical widths can differ by a device pixel: at
// ratio 1.25 the column at 0 covers 0 to 1 and the column at 1 covers 1 to 3. The sums are long
// long so that they cannot overflow an int.
RECT DibSurfaces::DeviceRect(int x, int y, int width, int height) const {
    return RECT{DeviceEdge(x), DeviceEdge(y), DeviceEdge(static_cast<long long>(x) + width),
                DeviceEdge(static_cast<long long>(y) + height)};
}

// The caller takes over the handles and must see that they are freed once, since copies of a Dib
// share them. On failure the result is empty, with logical sizes of 0.
DibSurfaces::Dib DibSurfaces::MakeDib(int logicalWidth, int logicalHeight, Colour colour) const {
    Dib dib;
    dib.logicalWidth = std::clamp(logicalWidth, 0, kMaxSurfaceSide);
    dib.logicalHeight = std::clamp(logicalHeight, 0, kMaxSurfaceSide);
    // A section of no pixels cannot be made: keep one, which nothing draws on.
    dib.width = std::max(DeviceEdge(dib.logicalWidth), 1);
    dib.height = std::max(DeviceEdge(dib.logicalHeight), 1);
    const BITMAPINFO info = TopDownInfo(dib.width, dib.height);
    void* bits = nullptr;
    dib.bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    dib.dc = CreateCompatibleDC(nullptr);
    if (dib.bitmap == nullptr || dib.dc == nullptr) {
        Free(dib);
        return Dib{};
    }
    dib.bits = static_cast<std::uint32_t*>(bits);
    // The DC's first bitmap is kept because Free has to put it back before the section can be
    // deleted.
    dib.original = SelectObject(dib.dc, dib.bitmap);
    SetBkMode(dib.dc, TRANSPARENT);
    SetStretchBltMode(dib.dc, COLORONCOLOR);
    Fill(dib.dc, RECT{0, 0, dib.width, dib.height}, colour);
    return dib;
}

// GDI does not delete a bitmap that is still selected into a DC, hence deselect first. Clearing
// the struct makes a second call harmless.
void DibSurfaces::Free(Dib& dib) {
    if (dib.dc != nullptr) {
        SelectObject(dib.dc, dib.original);
        DeleteDC(dib.dc);
    }
    if (dib.bitmap != nullptr) DeleteObject(dib.bitmap);
    dib = Dib{};
}

void DibSurfaces::SetRatio(double ratio) {
    ratio = std::clamp(ratio, kMinRatio, kMaxRatio);
    // Compared after clamping, so asking for 10 when the ratio is already 8 changes nothing.
    if (ratio == ratio_) return;
    ratio_ = ratio;
    for (Dib& old : dibs_) {
        // Sized from the logical size, not the old device size, so rounding does not build up over
        // several changes.
        Dib resampled = MakeDib(old.logicalWidth, old.logicalHeight, kWhite);
        if (old.dc != nullptr && resampled.dc != nullptr) {
            SetStretchBltMode(resampled.dc, HALFTONE);
            // GDI requires the brush origin to be set after HALFTONE is chosen, or its pattern may
            // be misaligned.
            SetBrushOrgEx(resampled.dc, 0, 0, nullptr);
            StretchBlt(resampled.dc, 0, 0, resampled.width, resampled.height, old.dc, 0, 0, old.width, old.height,
                       SRCCOPY);
            // CopyBlock sets no mode itself and relies on this one, which picks existing colours
            // instead of blending them.
            SetStretchBltMode(resampled.dc, COLORONCOLOR);
        }
        Free(old);
        old = resampled;
    }
}

// x2 and y2 are exclusive, and an empty or inverted box draws nothing. Clipping to the logical
// size makes a box that reaches the far side end exactly on the bitmap's last device pixel.
void DibSurfaces::FillBox(Surface surface, int x1, int y1, int x2, int y2, Colour colour) {
    const Dib& dib = Of(surface);
    const int left = std::max(x1, 0);
    const int top = std::max(y1, 0);
    const int right = std::min(x2, dib.logicalWidth);
    const int bottom = std::min(y2, dib.logicalHeight);
    if (dib.dc == nullptr || left >= right || top >= bottom) return;
    Fill(dib.dc, DeviceRect(left, top, right - left, bottom - top), colour);
}

// x and y give the top left of the line, not its baseline. Glyph positions come from the ratio 1
// layout at every ratio, so a line keeps its logical length.
void DibSurfaces::DrawText(Surface surface, int x, int y, const std::u32string& text, const Font& font,
                           Colour colour) {
    const Dib& dib = Of(surface);
    if (text.empty() || dib.dc == nullptr) return;
    const std::wstring line = WideFromUtf32(text);
    // Counts UTF-16 units, as ExtTextOutW and the advances do; a character outside the basic plane
    // takes two.
    const int length = static_cast<int>(line.size());

    // The layout is that of the text at ratio 1, measured in logical pixels.
    HFONT logical = fonts_.Get(font.pixelSize, font.bold, font.italic);
    const LineLayout layout = fonts_.Measure(dib.dc, line, font.pixelSize, font.bold, font.italic);
    // Skip text wholly outside the surface (this also keeps far-off coordinates from
    // overflowing in GDI); the clip cuts the rest.
    const long long width = static_cast<long long>(layout.Width()) + layout.height;  // room for bold and italic
    if (x >= dib.logicalWidth || y >= dib.logicalHeight || x + width <= 0 ||
        y + static_cast<long long>(layout.height) <= 0)
        return;
    // The text stays inside its own line: a glyph whose ink reaches above the face's
    // ascent would otherwise leave a dot that a box wiping the line does not cover.
    const RECT cell{std::max(x, 0), std::max(y, 0),
                    static_cast<int>(std::min<long long>(x + width, dib.logicalWidth)),
                    std::min(y + layout.height, dib.logicalHeight)};
    if (cell.left >= cell.right || cell.top >= cell.bottom) return;
    const int baseline = y + layout.ascent;

    HFONT face = logical;
    RECT clip = cell;
    if (ratio_ != 1) {
        // At another ratio the glyphs differ from their drawing at ratio 1 by a
        // fraction of a pixel, and round ones reach further. Kept inside the box
        // around its ink at ratio 1, the text stays inside every box that wipes it
        // at ratio 1.
        const RECT ink = InkAtRatioOne(cell, x, baseline, line, DeviceAdvances(layout, 0, 1), logical);
        // Empty when the text inks nothing, such as spaces, or when the scratch bitmap could not
        // be made.
        if (ink.left >= ink.right || ink.top >= ink.bottom) return;
        clip = DeviceRect(ink.left, ink.top, ink.right - ink.left, ink.bottom - ink.top);
        // The em is rounded to whole device pixels: size 13 at ratio 1.25 is 16.25 and becomes 16.
        // The explicit advances keep this error from adding up along the line.
        face = fonts_.Get(static_cast<int>(std::lround(font.pixelSize * ratio_)), font.bold, font.italic);
    }
    const HGDIOBJ previous = SelectObject(dib.dc, face);
    SetTextColor(dib.dc, colour & 0xFFFFFFu);
    // Aligned by baseline because the scaled face's ascent need not be the logical ascent times
    // the ratio.
    SetTextAlign(dib.dc, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
    // Worked out from x, so that each glyph starts where DeviceEdge would put it.
    const std::vector<int> advances = DeviceAdvances(layout, x, ratio_);
    ExtTextOutW(dib.dc, DeviceEdge(x), DeviceEdge(baseline), ETO_CLIPPED, &clip, line.c_str(),
                static_cast<UINT>(length), advances.data());
    SelectObject(dib.dc, previous);
}

// Draws the text on a scratch bitmap the size of the cell and scans for pixels that are not white.
// The result is in surface coordinates with exclusive right and bottom edges; all zeros means no
// ink was found.
RECT DibSurfaces::InkAtRatioOne(const RECT& cell, int x, int baseline, const std::wstring& line,
                                const std::vector<int>& advances, HFONT face) {
    const int width = cell.right - cell.left;
    const int height = cell.bottom - cell.top;
    const BITMAPINFO info = TopDownInfo(width, height);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    RECT ink{0, 0, 0, 0};
    if (bitmap != nullptr && dc != nullptr) {
        const HGDIOBJ original = SelectObject(dc, bitmap);
        const RECT all{0, 0, width, height};
        Fill(dc, all, kWhite);
        const HGDIOBJ font = SelectObject(dc, face);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, 0);  // black ink on white, whatever colour the text will be
        SetTextAlign(dc, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
        ExtTextOutW(dc, x - cell.left, baseline - cell.top, ETO_CLIPPED, &all, line.c_str(),
                    static_cast<UINT>(line.size()), advances.data());
        // GDI may still hold the drawing in its batch, so it must be flushed before the bits are
        // read directly.
        GdiFlush();
        const auto* pixels = static_cast<const std::uint32_t*>(bits);
        int left = width, top = height, right = 0, bottom = 0;
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                // The top byte is not part of the colour and is masked off. Grey pixels from
                // smoothing count as ink.
                if ((pixels[row * width + column] & 0xFFFFFFu) == 0xFFFFFFu) continue;
                left = std::min(left, column);
                right = std::max(right, column + 1);
                top = std::min(top, row);
                bottom = std::max(bottom, row + 1);
            }
        }
        // Moves the box from the cell to the surface: with the cell at 10, ink in columns 2 to 5
        // gives left 12 and right 16.
        if (left < right) ink = RECT{cell.left + left, cell.top + top, cell.left + right, cell.top + bottom};
        SelectObject(dc, font);
        SelectObject(dc, original);
    }
    if (dc != nullptr) DeleteDC(dc);
    if (bitmap != nullptr) DeleteObject(bitmap);
    return ink;
}

void DibSurfaces::CopyBlock(Surface source, int sourceX, int sourceY, int width, int height, Surface destination,
                            int destinationX, int destinationY) {
    const Dib& from = Of(source);
    const Dib& to = Of(destination);
    if (from.dc == nullptr || to.dc == nullptr) return;
    const CopyArea area = ClipCopy(sourceX, sourceY, width, height, destinationX, destinationY, from.logicalWidth,
                                   from.logicalHeight, to.logicalWidth, to.logicalHeight);
    if (area.Empty()) return;
    const int w = static_cast<int>(area.width), h = static_cast<int>(area.height);
    // Source and destination are rounded each at its own place. At ratio 1.25 a one-pixel column
    // read at 0 is 1 device pixel wide, but written at 1 it is 2, and the copy has to stretch.
    const RECT read = DeviceRect(static_cast<int>(area.sourceX), static_cast<int>(area.sourceY), w, h);
    const RECT write = DeviceRect(static_cast<int>(area.destinationX), static_cast<int>(area.destinationY), w, h);
    const int readWidth = read.right - read.left, readHeight = read.bottom - read.top;
    const int writeWidth = write.right - write.left, writeHeight = write.bottom - write.top;
    // Below ratio 1 a thin block can vanish: at 0.25 the edges 0 and 1 both round to 0.
    if (readWidth <= 0 || readHeight <= 0 || writeWidth <= 0 || writeHeight <= 0) return;
    // The same logical size may round to device sizes a pixel apart at odd places:
    // then each device pixel takes the colour of the one under its centre.
    if (readWidth == writeWidth && readHeight == writeHeight) {
        BitBlt(to.dc, write.left, write.top, writeWidth, writeHeight, from.dc, read.left, read.top, SRCCOPY);
    } else {
        StretchBlt(to.dc, write.left, write.top, writeWidth, writeHeight, from.dc, read.left, read.top, readWidth,
                   readHeight, SRCCOPY);
    }
}

// The old drawing is not carried over; the new surface is white.
void DibSurfaces::ResizeSurface(Surface surface, int width, int height) {
    Dib resized = MakeDib(width, height, kWhite);
    Free(Of(surface));
    Of(surface) = resized;
}

// The file at path fixes the logical size; the 2x file only supplies finer pixels for it.
bool DibSurfaces::LoadPicture(const std::string& path) {
    const std::optional<Picture> picture = ReadPictureFile(path, kMaxPictureBytes);
    if (!picture) {
        ReportMissingFileOnce("picture", path);
        return false;
    }
    std::optional<Picture> shown;
    if (ratio_ > 1) {
        // The 2x drawing when it is there; one that is there but unusable is named.
        const std::string doublePath = DoubleSizePath(path);
        FileProblem problem = FileProblem::None;
        shown = ReadPictureFile(doublePath, kMaxPictureBytes, &problem);
        // A missing 2x file is passed over in silence. One that exists must be exactly double: a
        // 320 by 240 picture needs 640 by 480, or the plain picture is used.
        if (problem != FileProblem::Missing &&
            (!shown || shown->width != 2 * picture->width || shown->height != 2 * picture->height)) {
            ReportMissingFileOnce("picture", doublePath);
            shown.reset();
        }
    }
    if (!shown) shown = picture;
    // Built apart from PicBack, which is replaced only at the end, so a failure here leaves the
    // old picture in place.
    Dib holder = MakeDib(picture->width, picture->height, kWhite);
    if (holder.dc == nullptr) return false;
    const BITMAPINFO info = TopDownInfo(shown->width, shown->height);
    // Smoothing is needed only when sizes differ; a 2x picture at ratio 2 is copied pixel for
    // pixel.
    if (shown->width != holder.width || shown->height != holder.height) SetStretchBltMode(holder.dc, HALFTONE);
    SetBrushOrgEx(holder.dc, 0, 0, nullptr);
    StretchDIBits(holder.dc, 0, 0, holder.width, holder.height, 0, 0, shown->width, shown->height,
                  shown->pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    SetStretchBltMode(holder.dc, COLORONCOLOR);
    Free(Of(Surface::PicBack));
    Of(Surface::PicBack) = holder;
    return true;
}

// Takes device coordinates, unlike the drawing methods. Outside the surface it gives 0, the same
// value as black.
Colour DibSurfaces::DevicePixel(Surface surface, int x, int y) const {
    const Dib& dib = Of(surface);
    if (dib.bits == nullptr || x < 0 || y < 0 || x >= dib.width || y >= dib.height) return 0;
    GdiFlush();
    return SwapRedBlue(dib.bits[static_cast<std::size_t>(y) * dib.width + x] & 0xFFFFFFu);
}

}  // namespace platform
