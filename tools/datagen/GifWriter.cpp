/*
 * Encodes an indexed picture as a GIF in memory by letting giflib write through a callback that
 * appends to a vector. The palette becomes the global colour table, then the rows follow from top
 * to bottom. Failures come out as exceptions.
 */
#include "GifWriter.h"

#include <gif_lib.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace datagen {
namespace {

// giflib takes any count other than the requested length as a failed write.
int AppendBytes(GifFileType* gif, const GifByteType* bytes, int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + length);
    return length;
}

void Check(int result, const char* what) {
    if (result != GIF_OK) throw std::runtime_error(std::string("giflib failed: ") + what);
}

struct MapDeleter {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

}  // namespace

std::vector<std::uint8_t> EncodeGif(const IndexedImage& image, const Palette& palette) {
    const auto& colours = palette.Colours();
    if (colours.empty()) throw std::invalid_argument("empty palette");
    // A GIF colour table has 2^n entries; the spare ones repeat the last colour.
    int bits = 1;
    while ((1u << bits) < colours.size()) ++bits;
    // Five colours need 3 bits and a table of 8, where entries 5 to 7 repeat colour 4.
    const int tableSize = 1 << bits;
    std::unique_ptr<ColorMapObject, MapDeleter> map(GifMakeMapObject(tableSize, nullptr));
    if (!map) throw std::runtime_error("giflib could not make a colour map");
    for (int i = 0; i < tableSize; ++i) {
        const QRgb c = colours[std::min<std::size_t>(static_cast<std::size_t>(i), colours.size() - 1)];
        map->Colors[i] = GifColorType{static_cast<GifByteType>(qRed(c)), static_cast<GifByteType>(qGreen(c)),
                                      static_cast<GifByteType>(qBlue(c))};
    }

    std::vector<std::uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, AppendBytes, &error);
    if (!gif) throw std::runtime_error("giflib could not start a file");
    try {
        // The version must be set before the screen description, which writes the file's header.
        EGifSetGifVersion(gif, false);
        Check(EGifPutScreenDesc(gif, image.width, image.height, bits, 0, map.get()), "screen");
        // With no local colour map, the image uses the global one.
        Check(EGifPutImageDesc(gif, 0, 0, image.width, image.height, false, nullptr), "image");
        std::vector<GifPixelType> line(static_cast<std::size_t>(image.width));
        for (int y = 0; y < image.height; ++y) {
            const auto* row = image.pixels.data() + static_cast<std::size_t>(y) * line.size();
            // EGifPutLine wants a writable line, so each row is copied and the caller's image
            // stays as it was.
            line.assign(row, row + line.size());
            Check(EGifPutLine(gif, line.data(), image.width), "line");
        }
    } catch (...) {
        EGifCloseFile(gif, &error);
        throw;
    }
    // Closing frees gif even when it fails, so this stands outside the try block, where the
    // handler would close it a second time.
    if (EGifCloseFile(gif, &error) != GIF_OK) throw std::runtime_error("giflib could not finish the file");
    return out;
}

}  // namespace datagen
