// An exact colour table for one picture. Pictures are drawn in 32-bit colour and
// then every pixel is mapped to its nearest entry here, so the GIF holds exactly
// these colours and nothing a quantiser invented.
#pragma once

#include <QImage>
#include <QRgb>

#include <cstdint>
#include <vector>

namespace datagen {

class Palette {
public:
    // Adds a colour unless it is already present; at most 256 colours in all.
    void Add(QRgb colour);
    // Adds the steps between two colours (both ends included), for antialiased
    // edges and gradients.
    void AddRamp(QRgb from, QRgb to, int steps);

    const std::vector<QRgb>& Colours() const { return colours_; }
    bool Contains(QRgb colour) const;
    // The index of the nearest colour, by a weighted RGB distance.
    std::uint8_t Nearest(QRgb colour) const;

private:
    std::vector<QRgb> colours_;
};

// A picture as indices into its palette, row by row.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// Maps every pixel of an RGB32 image to the palette, without dithering.
IndexedImage MapToPalette(const QImage& image, const Palette& palette);

}  // namespace datagen
