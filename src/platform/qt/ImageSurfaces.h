// The game's three drawing surfaces as Qt images: the canvas, the picture holder and
// the window's back buffer, with the boxes, texts, copies and pictures drawn on them.
// The real window draws through it, and so can a test that wants real pixels.
//
// Callers work in the game's logical pixels; the images hold device pixels, Ratio()
// of them per logical pixel, so text and pictures are drawn at the screen's own
// resolution. A logical edge v lies on device edge round(v * ratio), for boxes and
// copies alike, so that neighbouring areas meet without a seam or overlap; a text is
// kept to the device pixels that its ink at ratio 1 touches (within its line's).
#pragma once

#include <QImage>
#include <QSize>

#include <array>
#include <compare>
#include <cstdint>
#include <map>
#include <string>

#include "platform/Platform.h"
#include "platform/qt/ImageFile.h"

namespace platform {

// Colours arrive as 0x00BBGGRR and texts as UTF-32; every conversion to Qt goes
// through here.
QColor ToQColor(Colour colour);
QString ToQString(const std::u32string& text);

class ImageSurfaces {
public:
    explicit ImageSurfaces(qreal ratio = 1);  // needs a QGuiApplication for the font

    qreal Ratio() const { return ratio_; }
    // Brings every surface to a new ratio. What is already drawn is resampled
    // smoothly, so it stays in place, if softer, until the game draws it again.
    void SetRatio(qreal ratio);

    void FillBox(Surface surface, int x1, int y1, int x2, int y2, Colour colour);
    void DrawText(Surface surface, int x, int y, const std::u32string& text, const Font& font, Colour colour);
    void CopyBlock(Surface source, int sourceX, int sourceY, int width, int height, Surface destination,
                   int destinationX, int destinationY);
    void ResizeSurface(Surface surface, int width, int height);
    // Loads a picture into PicBack, which takes its size; false (PicBack unchanged)
    // when the file is missing, unreadable, not a regular file or over the cap.
    // Above ratio 1 its 2x drawing is shown where there is one.
    bool LoadPicture(const std::string& path);

    QSize LogicalSize(Surface surface) const { return sizes_[Index(surface)]; }
    // Device pixels, with devicePixelRatio() == Ratio().
    QImage& Image(Surface surface) { return images_[Index(surface)]; }
    const QImage& Image(Surface surface) const { return images_[Index(surface)]; }

private:
    static std::size_t Index(Surface surface) { return static_cast<std::size_t>(surface); }
    int DeviceEdge(long long logical) const;
    QRect DeviceRect(const QRect& logical) const;
    // Where a text may ink at this ratio, in device pixels: those that the box around
    // its ink at ratio 1 touches, within those of cell.
    QRect InkClip(const QRect& cell, const QRect& line, const QPointF& origin, const QString& text, const QFont& face);
    // The device pixels that a logical box touches.
    QRect OutwardDeviceRect(const QRect& logical) const;
    // The box around what the text inks when drawn at ratio 1 within cell, the part
    // of its line inside the surface (logical pixels, empty when it inks nothing).
    QRect InkAtRatioOne(const QRect& cell, const QRect& line, const QPointF& origin, const QString& text,
                        const QFont& face);
    // A surface of the given logical size filled with one colour.
    QImage FilledImage(QSize size, const QColor& colour) const;

    struct InkKey {
        QString text;
        int pixelSize;
        bool bold, italic;
        std::weak_ordering operator<=>(const InkKey&) const = default;
    };
    // The game's texts are few; a run of new ones (scores, say) only starts it afresh.
    static constexpr std::size_t kMaxInkBoxes = 512;

    qreal ratio_ = 1;
    std::map<InkKey, QRect> inkBoxes_;  // relative to the top-left of the text's line
    std::array<QImage, 3> images_;  // by Surface
    std::array<QSize, 3> sizes_;
};

}  // namespace platform
