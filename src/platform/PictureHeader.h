// The size a picture file claims, read from its header before anything is decoded:
// a GIF of a few bytes may claim 8192 x 4095 pixels, and decoding it first would take
// hundreds of megabytes. Plain C++, so that it can be tried on any bytes.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// The largest picture file read: the game's own are at most 25 KB, and 1 MiB leaves
// room for pictures at twice the size while refusing anything far from a picture.
inline constexpr std::uintmax_t kMaxPictureBytes = 1024 * 1024;

// The largest picture side taken. The game's largest picture is 460 x 250, so 920 x
// 500 at twice the size; the icons are at most 256 x 256.
inline constexpr unsigned kMaxPictureSide = 1024;

// True when the bytes are a GIF or PNG file whose logical screen and every image in
// it (for a GIF) fit in kMaxPictureSide x kMaxPictureSide. Anything else, including
// a GIF or PNG whose header is cut short, is false.
bool PictureFitsCap(std::string_view bytes);

}  // namespace platform
