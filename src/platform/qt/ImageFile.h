// A picture read from a file by the path's own bytes (a folder name need not be valid
// UTF-8, which a QString path would lose), through the regular-file reader.
#pragma once

#include <QImage>

#include <cstdint>
#include <string>

namespace platform {

// The decoded picture, or a null image when the file is missing, not a regular file,
// larger than maxBytes or not a picture Qt can read.
QImage ReadImageFile(const std::string& path, std::uintmax_t maxBytes);

}  // namespace platform
