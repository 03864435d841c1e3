#include "platform/qt/PngImage.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

#include "platform/PictureHeader.h"

namespace platform {
namespace {

// More than any text or colour profile chunk of a picture of the game's needs.
constexpr png_alloc_size_t kMaxChunkBytes = 256 * 1024;

struct Source {
    std::string_view bytes;
    std::size_t at = 0;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (source->bytes.size() - source->at < count) png_error(png, "cut short");
    std::memcpy(out, source->bytes.data() + source->at, count);
    source->at += count;
}

// Neither says anything: an error ends the decoding, a warning refuses the picture.
[[noreturn]] void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void Warn(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// What setjmp's caller keeps across a longjmp lives here, outside its frame.
struct Decoding {
    png_structp png = nullptr;
    png_infop info = nullptr;
    QImage image;
    std::vector<png_bytep> rows;
    ~Decoding() { png_destroy_read_struct(&png, &info, nullptr); }
};

bool Decode(Decoding& d, Source& source) {
    if (setjmp(png_jmpbuf(d.png)) != 0) return false;
    png_set_read_fn(d.png, &source, ReadBytes);
    png_set_user_limits(d.png, kMaxPictureSide, kMaxPictureSide);
    png_set_chunk_malloc_max(d.png, kMaxChunkBytes);
    png_read_info(d.png, d.info);
    // Every kind of PNG as 8-bit blue, green, red, alpha: QImage's ARGB32 in memory.
    png_set_expand(d.png);
    png_set_strip_16(d.png);
    png_set_gray_to_rgb(d.png);
    png_set_bgr(d.png);
    png_set_add_alpha(d.png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(d.png);
    png_read_update_info(d.png, d.info);
    const auto width = static_cast<int>(png_get_image_width(d.png, d.info));
    const auto height = static_cast<int>(png_get_image_height(d.png, d.info));
    d.image = QImage(width, height, QImage::Format_ARGB32);
    if (d.image.isNull() || png_get_rowbytes(d.png, d.info) != static_cast<png_size_t>(d.image.bytesPerLine()))
        return false;
    for (int y = 0; y < height; ++y) d.rows.push_back(d.image.scanLine(y));
    png_read_image(d.png, d.rows.data());
    png_read_end(d.png, nullptr);
    return true;
}

}  // namespace

QImage DecodePng(std::string_view bytes) {
    Decoding d;
    d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Warn);
    if (d.png == nullptr) return {};
    d.info = png_create_info_struct(d.png);
    if (d.info == nullptr) return {};
    Source source{bytes};
    if (!Decode(d, source)) return {};
    return d.image;
}

}  // namespace platform
