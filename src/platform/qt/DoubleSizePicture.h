// The 2x drawing of a picture, kept beside it as NAME@2x.EXT: what a surface above
// ratio 1 shows instead of blowing up the 1x pixels.
#pragma once

#include <QImage>
#include <QSize>

#include <string>

#include "platform/DoubleSizePath.h"

namespace platform {

// The 2x file of path when it is there, readable and exactly twice size; else a
// null image. Only a 2x file that is there but unusable is reported.
QImage LoadDoubleSizePicture(const std::string& path, QSize size);

}  // namespace platform
