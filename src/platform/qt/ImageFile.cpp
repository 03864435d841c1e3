#include "platform/qt/ImageFile.h"

#include <QByteArray>

#include "platform/RegularFile.h"

namespace platform {

QImage ReadImageFile(const std::string& path, std::uintmax_t maxBytes) {
    const auto bytes = ReadRegularFile(path, maxBytes);
    if (!bytes) return {};
    return QImage::fromData(QByteArray::fromRawData(bytes->data(), static_cast<qsizetype>(bytes->size())));
}

}  // namespace platform
