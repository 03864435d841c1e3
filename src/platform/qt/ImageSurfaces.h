// The game's three drawing surfaces as Qt images: the canvas, the picture holder and
// the window's back buffer, with the boxes, texts, copies and pictures drawn on them.
// The real window draws through it, and so can a test that wants real pixels.
#pragma once

#include <QImage>

#include <array>
#include <cstdint>
#include <string>

#include "platform/Platform.h"

namespace platform {

// The largest picture file read: the game's own are at most 25 KB, and 1 MiB leaves
// room for pictures at twice the size while refusing anything far from a picture.
inline constexpr std::uintmax_t kMaxPictureBytes = 1024 * 1024;

// Colours arrive as 0x00BBGGRR; every conversion to Qt goes through here.
QColor ToQColor(Colour colour);

class ImageSurfaces {
public:
    ImageSurfaces();  // needs a QGuiApplication for the font

    void FillBox(Surface surface, int x1, int y1, int x2, int y2, Colour colour);
    void DrawText(Surface surface, int x, int y, const std::u32string& text, const Font& font, Colour colour);
    void CopyBlock(Surface source, int sourceX, int sourceY, int width, int height, Surface destination,
                   int destinationX, int destinationY);
    void ResizeSurface(Surface surface, int width, int height);
    // Loads a picture into PicBack, which takes its size; false (PicBack unchanged)
    // when the file is missing, unreadable, not a regular file or over the cap.
    bool LoadPicture(const std::string& path);

    QImage& Image(Surface surface) { return images_[static_cast<std::size_t>(surface)]; }
    const QImage& Image(Surface surface) const { return images_[static_cast<std::size_t>(surface)]; }

private:
    std::array<QImage, 3> images_;  // by Surface
};

}  // namespace platform
