// Pictures decoded by Windows Imaging Component (GIF, and PNG), read through the
// regular-file reader and checked against the picture caps before WIC sees a byte.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/RegularFile.h"

namespace platform {

// Top-down rows of 0x00RRGGBB pixels (a 32-bit DIB's layout), transparent pixels
// laid on white.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// Needs COM on the calling thread. Nothing when the bytes are not a GIF or PNG
// within the caps, or WIC cannot decode them.
std::optional<Picture> DecodePicture(std::string_view bytes);

// The file at path decoded; nothing when it is missing, not a regular file, over
// maxBytes or not a picture within the caps. *problem says which of the first three
// it was (None for a file that is not a picture).
std::optional<Picture> ReadPictureFile(const std::string& path, std::uintmax_t maxBytes,
                                       FileProblem* problem = nullptr);

}  // namespace platform
