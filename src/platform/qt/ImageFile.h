// A picture read from a file by the path's own bytes (a folder name need not be valid
// UTF-8, which a QString path would lose), through the regular-file reader.
#pragma once

#include <QImage>

#include <cstdint>
#include <string>

#include "platform/PictureHeader.h"
#include "platform/RegularFile.h"

namespace platform {

// The decoded picture, or a null image when the file is missing, not a regular file,
// larger than maxBytes, not a GIF or PNG within kMaxPictureSide on each side, or not
// a picture that decodes whole (a PNG by libpng without a warning, a GIF by Qt);
// *problem says which of the first three it was (None for a file that is not a
// picture). Nothing of Qt's or libpng's reaches standard error.
QImage ReadImageFile(const std::string& path, std::uintmax_t maxBytes, FileProblem* problem = nullptr);

}  // namespace platform
