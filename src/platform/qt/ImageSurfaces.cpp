#include "platform/qt/ImageSurfaces.h"

#include <QByteArrayView>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/RegularFile.h"
#include "platform/WindowLayout.h"
#include "platform/qt/GameFont.h"
#include "platform/qt/MissingFile.h"

namespace platform {
namespace {

constexpr int kMaxSurfaceSide = 8192;

QString ToQString(const std::u32string& text) {
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

QImage WhiteImage(int width, int height) {
    QImage image(std::clamp(width, 0, kMaxSurfaceSide), std::clamp(height, 0, kMaxSurfaceSide),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Clips a [from, from + length) span to [0, limit); moves `other` by the same amount
// so a copy's source and destination stay paired.
void ClipSpan(long long& from, long long& length, long long& other, long long limit) {
    if (from < 0) {
        length += from;
        other -= from;
        from = 0;
    }
    length = std::min(length, limit - from);
}

// The bytes are read by the game itself, so that a FIFO, a device or a huge file in
// place of a picture is refused before Qt could block on it or read it whole.
QImage DecodePicture(const std::string& path) {
    const std::optional<std::string> bytes = ReadRegularFile(path, kMaxPictureBytes);
    if (!bytes) return QImage();
    // The format is taken from the content, whatever the file's name.
    return QImage::fromData(QByteArrayView(bytes->data(), static_cast<qsizetype>(bytes->size())));
}

}  // namespace

QColor ToQColor(Colour colour) {
    return QColor(static_cast<int>(colour & 0xFFu), static_cast<int>((colour >> 8) & 0xFFu),
                  static_cast<int>((colour >> 16) & 0xFFu));
}

ImageSurfaces::ImageSurfaces() {
    Image(Surface::Canvas) = WhiteImage(layout::kCanvas.width, layout::kCanvas.height);
    Image(Surface::PicBack) = WhiteImage(layout::kPicBack.width, layout::kPicBack.height);
    QImage& back = Image(Surface::Window);
    back = QImage(layout::kClientWidth, layout::kClientHeight, QImage::Format_RGB32);
    back.fill(ToQColor(layout::kBackground));
}

void ImageSurfaces::FillBox(Surface surface, int x1, int y1, int x2, int y2, Colour colour) {
    QImage& image = Image(surface);
    const int left = std::max(x1, 0);
    const int top = std::max(y1, 0);
    const int right = std::min(x2, image.width());
    const int bottom = std::min(y2, image.height());
    if (left >= right || top >= bottom) return;
    const QRgb pixel = ToQColor(colour).rgb();
    for (int y = top; y < bottom; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(line + left, line + right, pixel);
    }
}

void ImageSurfaces::DrawText(Surface surface, int x, int y, const std::u32string& text, const Font& font,
                          Colour colour) {
    QImage& image = Image(surface);
    if (text.empty() || image.isNull()) return;
    const QString line = ToQString(text);
    const QFont face = GameFont(font.pixelSize, font.bold, font.italic);
    const QFontMetrics metrics(face);
    // Skip text wholly outside the surface (this also keeps far-off coordinates from
    // overflowing in the painter); the painter clips the rest.
    const long long width = metrics.horizontalAdvance(line) + metrics.height();  // room for italic overhang
    if (x >= image.width() || y >= image.height() || x + width <= 0 || y + static_cast<long long>(metrics.height()) <= 0)
        return;
    QPainter painter(&image);
    // The text stays inside its own line: a glyph whose ink reaches above the face's
    // ascent would otherwise leave a dot that a box wiping the line does not cover.
    painter.setClipRect(QRect(x, y, static_cast<int>(std::min<long long>(width, image.width())), metrics.height()));
    painter.setFont(face);
    painter.setPen(ToQColor(colour));
    painter.drawText(QPoint(x, y + metrics.ascent()), line);
}

void ImageSurfaces::CopyBlock(Surface source, int sourceX, int sourceY, int width, int height, Surface destination,
                           int destinationX, int destinationY) {
    const QImage& from = Image(source);
    QImage& to = Image(destination);
    long long sx = sourceX, sy = sourceY, dx = destinationX, dy = destinationY, w = width, h = height;
    if (w <= 0 || h <= 0) return;
    ClipSpan(sx, w, dx, from.width());
    ClipSpan(sy, h, dy, from.height());
    ClipSpan(dx, w, sx, to.width());
    ClipSpan(dy, h, sy, to.height());
    if (w <= 0 || h <= 0) return;

    // Within one surface the areas may overlap: copy out first.
    const QImage block = source == destination
                             ? from.copy(static_cast<int>(sx), static_cast<int>(sy), static_cast<int>(w),
                                         static_cast<int>(h))
                             : QImage();
    const QImage& reader = source == destination ? block : from;
    const long long readX = source == destination ? 0 : sx;
    const long long readY = source == destination ? 0 : sy;
    for (long long row = 0; row < h; ++row) {
        const auto* in = reinterpret_cast<const QRgb*>(reader.constScanLine(static_cast<int>(readY + row))) + readX;
        auto* out = reinterpret_cast<QRgb*>(to.scanLine(static_cast<int>(dy + row))) + dx;
        std::memcpy(out, in, static_cast<std::size_t>(w) * sizeof(QRgb));
    }
}

void ImageSurfaces::ResizeSurface(Surface surface, int width, int height) { Image(surface) = WhiteImage(width, height); }

bool ImageSurfaces::LoadPicture(const std::string& path) {
    const QImage picture = DecodePicture(path);
    if (picture.isNull() || picture.width() > kMaxSurfaceSide || picture.height() > kMaxSurfaceSide) {
        ReportMissingFileOnce("picture", path);
        return false;
    }
    // Transparent pixels show the holder's white, as on a fresh PicBack.
    QImage opaque = WhiteImage(picture.width(), picture.height());
    QPainter painter(&opaque);
    painter.drawImage(0, 0, picture);
    painter.end();
    Image(Surface::PicBack) = std::move(opaque);
    return true;
}

}  // namespace platform
