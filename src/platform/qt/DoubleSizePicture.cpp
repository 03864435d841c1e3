/*
 * Derives the @2x file name from a picture's path, then loads that file and accepts it only at
 * exactly twice the given size.
 */
#include "platform/qt/DoubleSizePicture.h"

#include "platform/MissingFile.h"
#include "platform/qt/ImageFile.h"

namespace platform {

std::string DoubleSizePath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    // A dot in a folder name or right after the slash starts no extension: "pic/.title" becomes
    // "pic/.title@2x".
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    return hasExtension ? path.substr(0, dot) + "@2x" + path.substr(dot) : path + "@2x";
}

QImage LoadDoubleSizePicture(const std::string& path, QSize size) {
    const std::string doublePath = DoubleSizePath(path);
    FileProblem problem = FileProblem::None;
    const QImage picture = ReadImageFile(doublePath, kMaxPictureBytes, &problem);
    if (problem == FileProblem::Missing) return QImage();
    // A null image measures 0x0, so it fails here too for any non-empty size.
    if (picture.size() != size * 2) {
        ReportMissingFileOnce("picture", doublePath);
        return QImage();
    }
    return picture;
}

}  // namespace platform
