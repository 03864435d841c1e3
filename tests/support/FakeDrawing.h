// Where the fake platform's drawing goes besides its records: real pixels, through
// the real window's surface code (support/qt/, on Linux), or none at all where there
// is no such code to draw with (support/nopixels/, the Windows build of the tests,
// which leaves out the tests that look at pixels). Each build links one of them.
#pragma once

#include <memory>
#include <string>

#include "platform/Platform.h"

namespace fake {

class Drawing {
public:
    virtual ~Drawing() = default;
    virtual void FillBox(platform::Surface s, int x1, int y1, int x2, int y2, platform::Colour colour) = 0;
    virtual void DrawText(platform::Surface s, int x, int y, const std::u32string& text, const platform::Font& font,
                          platform::Colour colour) = 0;
    virtual void CopyBlock(platform::Surface source, int sourceX, int sourceY, int width, int height,
                           platform::Surface destination, int destinationX, int destinationY) = 0;
    virtual void ResizeSurface(platform::Surface s, int width, int height) = 0;
    // A picture file of the game's data folder, into PicBack.
    virtual void LoadPicture(const std::string& path) = 0;
    // The window was repainted from its back buffer as it is now.
    virtual void Repainted() = 0;
};

// The drawing of this build, at a device pixel ratio.
std::unique_ptr<Drawing> MakeDrawing(double ratio);

}  // namespace fake
