// A PNG decoded by libpng itself, quietly: Qt's own PNG reader lets libpng print its
// errors on standard error, and decodes what it can of a damaged file.
#pragma once

#include <QImage>

#include <string_view>

namespace platform {

// The picture, or a null image unless libpng decodes the whole file, up to its end
// chunk, without one warning (a cut-short file, too much image data, an ancillary
// chunk too large to unpack): the game shows a picture whole or not at all.
QImage DecodePng(std::string_view bytes);

}  // namespace platform
