/*
 * Loads the 2x file and sorts the outcomes: a missing one is passed over silently, a wrong size is
 * reported.
 */
#include "platform/qt/DoubleSizePicture.h"

#include "platform/MissingFile.h"
#include "platform/qt/ImageFile.h"

namespace platform {

QImage LoadDoubleSizePicture(const std::string& path, QSize size) {
    const std::string doublePath = DoubleSizePath(path);
    FileProblem problem = FileProblem::None;
    const QImage picture = ReadImageFile(doublePath, kMaxPictureBytes, &problem);
    if (problem == FileProblem::Missing) return QImage();
    // A null image measures 0x0, so it fails here too; a 32x32 size needs 64x64.
    if (picture.size() != size * 2) {
        ReportMissingFileOnce("picture", doublePath);
        return QImage();
    }
    return picture;
}

}  // namespace platform
