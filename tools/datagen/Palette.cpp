/*
 * Collects distinct opaque colours in a table and turns a 32-bit picture into one-byte indices
 * into it. Ramps go through Add as well, so duplicates and the size limit are handled in one
 * place. An index is a colour's place in order of adding, so mapped pixels only make sense with
 * the palette they were mapped to.
 */
#include "Palette.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

namespace datagen {

void Palette::Add(QRgb colour) {
    // Alpha is forced to 255, so colours that differ only in alpha count as one entry.
    colour = qRgb(qRed(colour), qGreen(colour), qBlue(colour));
    if (Contains(colour)) return;
    // Tested after the duplicate check, so repeating a colour in a full table does not throw. The
    // limit also lets every index fit in a byte.
    if (colours_.size() >= 256) throw std::length_error("a GIF palette holds at most 256 colours");
    colours_.push_back(colour);
}

void Palette::AddRamp(QRgb from, QRgb to, int steps) {
    for (int i = 0; i < steps; ++i) {
        // A single step yields just the first colour and avoids dividing by zero; zero or fewer
        // steps add nothing.
        const double t = steps == 1 ? 0.0 : static_cast<double>(i) / (steps - 1);
        // Rounds to nearest: from 0 to 255 in 8 steps, step 1 is 36.43 and becomes 36.
        auto mix = [t](int a, int b) { return static_cast<int>(a + (b - a) * t + 0.5); };
        Add(qRgb(mix(qRed(from), qRed(to)), mix(qGreen(from), qGreen(to)), mix(qBlue(from), qBlue(to))));
    }
}

bool Palette::Contains(QRgb colour) const {
    const QRgb opaque = qRgb(qRed(colour), qGreen(colour), qBlue(colour));
    return std::find(colours_.begin(), colours_.end(), opaque) != colours_.end();
}

std::uint8_t Palette::Nearest(QRgb colour) const {
    if (colours_.empty()) throw std::logic_error("empty palette");
    std::size_t best = 0;
    long bestDistance = -1;
    for (std::size_t i = 0; i < colours_.size(); ++i) {
        const long dr = qRed(colour) - qRed(colours_[i]);
        const long dg = qGreen(colour) - qGreen(colours_[i]);
        const long db = qBlue(colour) - qBlue(colours_[i]);
        const long distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        // The strict comparison keeps the lowest index on a tie; -1 marks that nothing has been
        // measured yet.
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return static_cast<std::uint8_t>(best);
}

IndexedImage MapToPalette(const QImage& image, const Palette& palette) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    IndexedImage out{rgb.width(), rgb.height(), {}};
    out.pixels.reserve(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    // Each distinct colour is searched for once; later pixels of that colour take the stored
    // index.
    std::unordered_map<QRgb, std::uint8_t> cache;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            // RGB32 does not use the top byte, so it is set to give each colour a single cache
            // key.
            const QRgb colour = line[x] | 0xFF000000u;
            auto found = cache.find(colour);
            if (found == cache.end()) found = cache.emplace(colour, palette.Nearest(colour)).first;
            out.pixels.push_back(found->second);
        }
    }
    return out;
}

}  // namespace datagen
