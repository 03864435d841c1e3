/*
 * Forwards sounds and block copies to the platform and builds picture paths from the program
 * folder.
 */
#include "base/Runtime.h"
#include "media/M_Function.h"
#include "platform/WindowLayout.h"

namespace M_Function {

std::string AppPath() {
    std::string folder = ProgMain::Os().ProgramFolder();
    // An empty folder name becomes "/", since back() may not be called on an empty string.
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

void PlayWave(const std::string& file, std::int16_t mode) { ProgMain::Os().PlayWave(file, mode); }

void BltCopy(platform::Surface source, std::int32_t sourceX, std::int32_t sourceY, std::int32_t width,
             std::int32_t height, platform::Surface destination, std::int32_t destinationX,
             std::int32_t destinationY) {
    ProgMain::Os().CopyBlock(source, sourceX, sourceY, width, height, destination, destinationX, destinationY);
}

void DrawPicture(const std::string& file, std::int16_t y, std::int16_t height) {
    if (!ProgMain::Os().LoadPicture(AppPath() + file)) return;
    // The copied width is fixed, whatever the picture's own size. The load has replaced what
    // PicBack held before.
    BltCopy(platform::Surface::PicBack, 0, 0, platform::layout::kCanvasUsedWidth, height, platform::Surface::Canvas,
            0, y);
}

}  // namespace M_Function
