#include "platform/qt/ImageFile.h"

#include <QByteArray>

#include "platform/PictureHeader.h"
#include "platform/qt/PngImage.h"

namespace platform {

QImage ReadImageFile(const std::string& path, std::uintmax_t maxBytes, FileProblem* problem) {
    const auto bytes = ReadRegularFile(path, maxBytes, problem);
    if (!bytes) return {};
    // Checked before Qt sees it. Qt's reader can tell a picture's size without decoding
    // it, but only its first frame's: a GIF's logical screen and every later frame
    // can claim more, and the header check reads them all.
    if (!PictureFitsCap(*bytes)) return {};
    const std::string_view file(bytes->data(), bytes->size());
    if (file.starts_with("\x89PNG")) return DecodePng(file);
    return QImage::fromData(QByteArray::fromRawData(bytes->data(), static_cast<qsizetype>(bytes->size())), "GIF");
}

}  // namespace platform
