#include "platform/PictureHeader.h"

#include <cstddef>
#include <cstdint>

namespace platform {

namespace {

// A cursor over the bytes that never reads past their end.
class Bytes {
public:
    explicit Bytes(std::string_view bytes) : bytes_(bytes) {}
    bool Has(std::size_t count) const { return bytes_.size() - at_ >= count; }
    std::uint8_t Byte(std::size_t offset) const { return static_cast<std::uint8_t>(bytes_[at_ + offset]); }
    unsigned Little16(std::size_t offset) const { return Byte(offset) | unsigned{Byte(offset + 1)} << 8; }
    unsigned long Big32(std::size_t offset) const {
        return static_cast<unsigned long>(Byte(offset)) << 24 | static_cast<unsigned long>(Byte(offset + 1)) << 16 |
               static_cast<unsigned long>(Byte(offset + 2)) << 8 | Byte(offset + 3);
    }
    bool StartsWith(std::string_view text, std::size_t offset = 0) const {
        return Has(offset) && bytes_.substr(at_ + offset).starts_with(text);
    }
    bool Skip(std::size_t count) {
        if (!Has(count)) return false;
        at_ += count;
        return true;
    }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

bool Fits(unsigned long right, unsigned long bottom) { return right <= kMaxPictureSide && bottom <= kMaxPictureSide; }

// The size of a colour table announced by a packed field (its bit 7), in bytes.
std::size_t ColourTableBytes(std::uint8_t packed) {
    return (packed & 0x80) != 0 ? 3 * (std::size_t{2} << (packed & 0x07)) : 0;
}

// Skips a chain of data sub-blocks up to and with its empty terminator.
bool SkipSubBlocks(Bytes& gif) {
    while (gif.Has(1)) {
        const std::size_t length = gif.Byte(0);
        if (!gif.Skip(1 + length)) return false;
        if (length == 0) return true;
    }
    return false;
}

// The logical screen, then every image descriptor up to the trailer. Extensions and
// image data are stepped over by their block lengths, never decoded.
bool GifFits(Bytes gif) {
    if (!gif.Has(13) || !Fits(gif.Little16(6), gif.Little16(8))) return false;
    const std::size_t globalTable = ColourTableBytes(gif.Byte(10));
    if (!gif.Skip(13 + globalTable)) return false;
    bool sawImage = false;
    while (gif.Has(1)) {
        switch (gif.Byte(0)) {
        case 0x3B:  // trailer
            return sawImage;
        case 0x21:  // extension: introducer, label, sub-blocks
            if (!gif.Skip(2) || !SkipSubBlocks(gif)) return false;
            break;
        case 0x2C: {  // image descriptor: position, size, packed field
            if (!gif.Has(10)) return false;
            const unsigned long right = static_cast<unsigned long>(gif.Little16(1)) + gif.Little16(5);
            const unsigned long bottom = static_cast<unsigned long>(gif.Little16(3)) + gif.Little16(7);
            if (!Fits(right, bottom)) return false;
            // Then the local colour table, the LZW code size and the image data.
            if (!gif.Skip(10 + ColourTableBytes(gif.Byte(9)) + 1) || !SkipSubBlocks(gif)) return false;
            sawImage = true;
            break;
        }
        default:
            return false;
        }
    }
    // A file cut short after a whole image still shows that image.
    return sawImage;
}

// The IHDR chunk comes first and holds the size as two big-endian 32-bit numbers.
bool PngFits(const Bytes& png) {
    return png.Has(24) && png.Big32(8) == 13 && png.StartsWith("IHDR", 12) && Fits(png.Big32(16), png.Big32(20));
}

}  // namespace

bool PictureFitsCap(std::string_view bytes) {
    const Bytes file(bytes);
    if (file.StartsWith("GIF87a") || file.StartsWith("GIF89a")) return GifFits(file);
    if (file.StartsWith("\x89PNG\r\n\x1a\n")) return PngFits(file);
    return false;
}

}  // namespace platform
