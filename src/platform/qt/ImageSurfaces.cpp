#include "platform/qt/ImageSurfaces.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/CopyClip.h"
#include "platform/MissingFile.h"
#include "platform/WindowLayout.h"
#include "platform/qt/DoubleSizePicture.h"
#include "platform/qt/GameFont.h"
#include "platform/qt/GameText.h"
#include "platform/qt/ImageFile.h"

namespace platform {
namespace {

// In logical pixels: at the largest ratio a side can come to 8192 * 8 = 65536 device pixels.
constexpr int kMaxSurfaceSide = 8192;
constexpr qreal kMinRatio = 0.25;
constexpr qreal kMaxRatio = 8;

QSize ClampedSize(int width, int height) {
    return QSize(std::clamp(width, 0, kMaxSurfaceSide), std::clamp(height, 0, kMaxSurfaceSide));
}

// For each of `to` device pixels, the one of `from` whose centre it covers: a copy
// between areas whose device sizes differ by a rounding keeps its colours exact.
std::vector<int> NearestPixels(int from, int to) {
    std::vector<int> map(static_cast<std::size_t>(to));
    // Three pixels spread over four give 0, 1, 1, 2. Equal sizes map each pixel to itself, and the
    // result stays below `from`, so it can index a row directly.
    for (int i = 0; i < to; ++i) map[static_cast<std::size_t>(i)] = static_cast<int>((2LL * i + 1) * from / (2LL * to));
    return map;
}

}  // namespace

QString ToQString(const std::u32string& text) {
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

// Red is in the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255. The top byte is ignored.
QColor ToQColor(Colour colour) {
    return QColor(static_cast<int>(colour & 0xFFu), static_cast<int>((colour >> 8) & 0xFFu),
                  static_cast<int>((colour >> 16) & 0xFFu));
}

ImageSurfaces::ImageSurfaces(qreal ratio) : ratio_(std::clamp(ratio, kMinRatio, kMaxRatio)) {
    ResizeSurface(Surface::Canvas, layout::kCanvas.width, layout::kCanvas.height);
    ResizeSurface(Surface::PicBack, layout::kPicBack.width, layout::kPicBack.height);
    // Not through ResizeSurface, which would fill with white: the back buffer starts in the
    // window's background colour.
    sizes_[Index(Surface::Window)] = QSize(layout::kClientWidth, layout::kClientHeight);
    Image(Surface::Window) = FilledImage(LogicalSize(Surface::Window), ToQColor(layout::kBackground));
}

int ImageSurfaces::DeviceEdge(long long logical) const {
    return static_cast<int>(std::floor(static_cast<double>(logical) * ratio_ + 0.5));
}

// The size is the difference of two rounded edges, not a rounded size. At ratio 1.5, one-pixel
// boxes at 0 and 1 have edges 0, 2 and 3, so they are 2 and 1 device pixels wide and meet exactly.
QRect ImageSurfaces::DeviceRect(const QRect& logical) const {
    const int left = DeviceEdge(logical.left());
    const int top = DeviceEdge(logical.top());
    return QRect(left, top, DeviceEdge(logical.left() + static_cast<long long>(logical.width())) - left,
                 DeviceEdge(logical.top() + static_cast<long long>(logical.height())) - top);
}

QImage ImageSurfaces::FilledImage(QSize size, const QColor& colour) const {
    QImage image(DeviceEdge(size.width()), DeviceEdge(size.height()), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio_);
    image.fill(colour);
    return image;
}

void ImageSurfaces::SetRatio(qreal ratio) {
    // Clamped before the comparison, so asking again for a ratio beyond the range returns at once
    // instead of resampling, and softening, the surfaces each time.
    ratio = std::clamp(ratio, kMinRatio, kMaxRatio);
    if (ratio == ratio_) return;
    ratio_ = ratio;
    for (std::size_t i = 0; i < images_.size(); ++i) {
        QImage resampled = FilledImage(sizes_[i], Qt::white);
        if (!images_[i].isNull() && !resampled.isNull()) {
            // Converted back to RGB32 because FillBox and CopyBlock treat rows as raw QRgb. A
            // surface that had no pixels at the old ratio stays the fresh white image.
            resampled = images_[i]
                            .scaled(resampled.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_RGB32);
            resampled.setDevicePixelRatio(ratio_);
        }
        images_[i] = std::move(resampled);
    }
}

void ImageSurfaces::FillBox(Surface surface, int x1, int y1, int x2, int y2, Colour colour) {
    QImage& image = Image(surface);
    const QSize size = LogicalSize(surface);
    const int left = std::max(x1, 0);
    const int top = std::max(y1, 0);
    // x2 and y2 are exclusive. A box that is reversed or wholly outside ends up with no width or
    // height and draws nothing.
    const int right = std::min(x2, size.width());
    const int bottom = std::min(y2, size.height());
    if (left >= right || top >= bottom) return;
    const QRect box = DeviceRect(QRect(left, top, right - left, bottom - top)).intersected(image.rect());
    if (box.isEmpty()) return;
    const QRgb pixel = ToQColor(colour).rgb();
    for (int y = box.top(); y <= box.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // QRect::right() is the last pixel inside the box, while std::fill wants one past it.
        std::fill(line + box.left(), line + box.right() + 1, pixel);
    }
}

void ImageSurfaces::DrawText(Surface surface, int x, int y, const std::u32string& text, const Font& font,
                             Colour colour) {
    QImage& image = Image(surface);
    const QSize size = LogicalSize(surface);
    if (text.empty() || image.isNull()) return;
    const QString line = ToQString(text);
    const QFont face = GameFont(font.pixelSize, font.bold, font.italic);
    const QFontMetrics metrics(face);
    // Skip text wholly outside the surface (this also keeps far-off coordinates from
    // overflowing in the painter); the painter clips the rest.
    const long long width = metrics.horizontalAdvance(line) + metrics.height();  // room for italic overhang
    if (x >= size.width() || y >= size.height() || x + width <= 0 || y + static_cast<long long>(metrics.height()) <= 0)
        return;
    // The text stays inside its own line: a glyph whose ink reaches above the face's
    // ascent would otherwise leave a dot that a box wiping the line does not cover.
    const QRect cell = QRect(x, y, static_cast<int>(std::min<long long>(width, size.width())), metrics.height())
                           .intersected(QRect(QPoint(0, 0), size));
    if (cell.isEmpty()) return;
    const QPointF origin(x, y + metrics.ascent());
    const QColor pen = ToQColor(colour);
    QPainter painter(&image);
    if (ratio_ == 1) {
        painter.setClipRect(cell);
    } else {
        // At another ratio the glyphs differ from their drawing at ratio 1 by a fraction
        // of a pixel, and round ones reach further. Kept to the device pixels that the
        // box around its ink at ratio 1 touches, within its own line, the text stays
        // inside every box that wipes it at ratio 1 with a pixel to spare, and keeps
        // every bit of its ink there.
        const QRect clip = InkClip(cell, QRect(x, y, static_cast<int>(width), metrics.height()), origin, line, face);
        // Set in device pixels: a clip whose logical edges are fractions is cut
        // antialiased, and changes the glyphs' pixels inside it as well.
        const QTransform world = painter.worldTransform();
        painter.setWorldTransform(painter.deviceTransform().inverted() * world);
        painter.setClipRect(clip);
        painter.setWorldTransform(world);
    }
    painter.setPen(pen);
    DrawGameText(painter, origin, line, face);
}

QRect ImageSurfaces::InkClip(const QRect& cell, const QRect& line, const QPointF& origin, const QString& text,
                              const QFont& face) {
    return OutwardDeviceRect(InkAtRatioOne(cell, line, origin, text, face)).intersected(DeviceRect(cell));
}

QRect ImageSurfaces::OutwardDeviceRect(const QRect& logical) const {
    if (logical.isEmpty()) return {};
    const auto edge = [this](int v, auto round) { return static_cast<int>(round(static_cast<double>(v) * ratio_)); };
    const int left = edge(logical.left(), [](double d) { return std::floor(d); });
    const int top = edge(logical.top(), [](double d) { return std::floor(d); });
    const int right = edge(logical.left() + logical.width(), [](double d) { return std::ceil(d); });
    const int bottom = edge(logical.top() + logical.height(), [](double d) { return std::ceil(d); });
    return QRect(left, top, right - left, bottom - top);
}

QRect ImageSurfaces::InkAtRatioOne(const QRect& cell, const QRect& line, const QPointF& origin, const QString& text,
                                   const QFont& face) {
    // A line wholly inside its surface inks the same box wherever it is drawn: that
    // box is kept, relative to the line, by text and font.
    const bool whole = cell == line;
    const InkKey key{text, face.pixelSize(), face.bold(), face.italic()};
    if (whole) {
        const auto found = inkBoxes_.find(key);
        if (found != inkBoxes_.end()) return found->second.translated(line.topLeft());
    }
    QImage single(cell.size(), QImage::Format_ARGB32_Premultiplied);
    single.fill(Qt::transparent);
    QPainter painter(&single);
    painter.translate(-cell.topLeft());
    painter.setPen(Qt::black);
    DrawGameText(painter, origin, text, face);
    painter.end();
    QRect ink;
    for (int row = 0; row < single.height(); ++row) {
        const auto* pixels = reinterpret_cast<const QRgb*>(single.constScanLine(row));
        int left = 0;
        int right = single.width() - 1;
        while (left <= right && qAlpha(pixels[left]) == 0) ++left;
        while (right >= left && qAlpha(pixels[right]) == 0) --right;
        if (left <= right) ink |= QRect(left, row, right - left + 1, 1);
    }
    ink.translate(cell.topLeft());
    if (whole) {
        if (inkBoxes_.size() >= kMaxInkBoxes) inkBoxes_.clear();
        inkBoxes_.emplace(key, ink.translated(-line.topLeft()));
    }
    return ink;
}

void ImageSurfaces::CopyBlock(Surface source, int sourceX, int sourceY, int width, int height, Surface destination,
                              int destinationX, int destinationY) {
    const QSize fromSize = LogicalSize(source);
    const QSize toSize = LogicalSize(destination);
    const CopyArea area = ClipCopy(sourceX, sourceY, width, height, destinationX, destinationY, fromSize.width(),
                                   fromSize.height(), toSize.width(), toSize.height());
    if (area.Empty()) return;
    const long long sx = area.sourceX, sy = area.sourceY, dx = area.destinationX, dy = area.destinationY;
    const long long w = area.width, h = area.height;

    const QImage& from = Image(source);
    QImage& to = Image(destination);
    const QRect read = DeviceRect(QRect(static_cast<int>(sx), static_cast<int>(sy), static_cast<int>(w),
                                        static_cast<int>(h)));
    const QRect write = DeviceRect(QRect(static_cast<int>(dx), static_cast<int>(dy), static_cast<int>(w),
                                         static_cast<int>(h)));
    if (!from.rect().contains(read) || !to.rect().contains(write) || read.isEmpty() || write.isEmpty()) return;

    // Within one surface the areas may overlap: copy out first.
    const QImage block = source == destination ? from.copy(read) : QImage();
    const QImage& reader = source == destination ? block : from;
    const QPoint readAt = source == destination ? QPoint(0, 0) : read.topLeft();
    const bool sameWidth = read.width() == write.width();
    const std::vector<int> rows = NearestPixels(read.height(), write.height());
    const std::vector<int> columns = sameWidth ? std::vector<int>() : NearestPixels(read.width(), write.width());
    for (int row = 0; row < write.height(); ++row) {
        const auto* in = reinterpret_cast<const QRgb*>(
                             reader.constScanLine(readAt.y() + rows[static_cast<std::size_t>(row)])) +
                         readAt.x();
        auto* out = reinterpret_cast<QRgb*>(to.scanLine(write.y() + row)) + write.x();
        if (sameWidth) {
            std::memcpy(out, in, static_cast<std::size_t>(write.width()) * sizeof(QRgb));
        } else {
            for (int column = 0; column < write.width(); ++column) out[column] = in[columns[static_cast<std::size_t>(column)]];
        }
    }
}

void ImageSurfaces::ResizeSurface(Surface surface, int width, int height) {
    // Stored first, because the new image is made from the stored size. What was drawn is lost,
    // and a negative side becomes 0, leaving an image that later boxes, texts and copies skip.
    sizes_[Index(surface)] = ClampedSize(width, height);
    Image(surface) = FilledImage(LogicalSize(surface), Qt::white);
}

bool ImageSurfaces::LoadPicture(const std::string& path) {
    const QImage picture = ReadImageFile(path, kMaxPictureBytes);
    if (picture.isNull() || picture.width() > kMaxSurfaceSide || picture.height() > kMaxSurfaceSide) {
        ReportMissingFileOnce("picture", path);
        return false;
    }
    QImage shown = ratio_ > 1 ? LoadDoubleSizePicture(path, picture.size()) : QImage();
    if (shown.isNull()) shown = picture;
    // Transparent pixels show the holder's white, as on a fresh PicBack.
    QImage opaque = FilledImage(picture.size(), Qt::white);
    if (shown.size() != opaque.size())
        shown = shown.scaled(opaque.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // With the surface's own ratio the picture covers it one to one; left at 1, it would be drawn
    // ratio_ times too large.
    shown.setDevicePixelRatio(ratio_);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, shown);
    painter.end();
    // PicBack changes only here, after the last way to fail, so a failed load leaves its old size
    // and picture.
    sizes_[Index(Surface::PicBack)] = picture.size();
    Image(Surface::PicBack) = std::move(opaque);
    return true;
}

}  // namespace platform
