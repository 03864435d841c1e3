#include "platform/qt/ImageFile.h"

#include <QByteArray>

namespace platform {

QImage ReadImageFile(const std::string& path, std::uintmax_t maxBytes, FileProblem* problem) {
    const auto bytes = ReadRegularFile(path, maxBytes, problem);
    if (!bytes) return {};
    return QImage::fromData(QByteArray::fromRawData(bytes->data(), static_cast<qsizetype>(bytes->size())));
}

}  // namespace platform
