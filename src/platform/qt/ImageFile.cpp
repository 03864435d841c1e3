#include "platform/qt/ImageFile.h"

#include <QByteArray>

#include "platform/PictureHeader.h"

namespace platform {

QImage ReadImageFile(const std::string& path, std::uintmax_t maxBytes, FileProblem* problem) {
    const auto bytes = ReadRegularFile(path, maxBytes, problem);
    if (!bytes) return {};
    // Checked before Qt sees it: Qt decodes the whole picture before anyone can ask its size.
    if (!PictureFitsCap(*bytes)) return {};
    return QImage::fromData(QByteArray::fromRawData(bytes->data(), static_cast<qsizetype>(bytes->size())));
}

}  // namespace platform
