#include "platform/qt/DoubleSizePicture.h"

#include <QByteArray>

#include "platform/RegularFile.h"
#include "platform/qt/MissingFile.h"

namespace platform {
namespace {

constexpr std::uintmax_t kMaxPictureBytes = 16u << 20;

}  // namespace

std::string DoubleSizePath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    return hasExtension ? path.substr(0, dot) + "@2x" + path.substr(dot) : path + "@2x";
}

QImage LoadDoubleSizePicture(const std::string& path, QSize size) {
    const std::string doublePath = DoubleSizePath(path);
    FileProblem problem = FileProblem::None;
    const auto bytes = ReadRegularFile(doublePath, kMaxPictureBytes, &problem);
    if (problem == FileProblem::Missing) return QImage();
    const QImage picture =
        bytes ? QImage::fromData(QByteArray::fromRawData(bytes->data(), static_cast<qsizetype>(bytes->size())))
              : QImage();
    if (picture.size() != size * 2) {
        ReportMissingFileOnce("picture", doublePath);
        return QImage();
    }
    return picture;
}

}  // namespace platform
