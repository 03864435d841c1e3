// The fake platform's drawing as real pixels: the real window's surface code, drawn
// offscreen, so that a test can look at what the player would see.
#pragma once

#include <QImage>

#include "platform/qt/ImageSurfaces.h"
#include "support/FakeDrawing.h"
#include "support/FakePlatform.h"

namespace fake {

class QtDrawing final : public Drawing {
public:
    explicit QtDrawing(double ratio) : surfaces_(ratio), shown_(surfaces_.Image(platform::Surface::Window)) {}

    void FillBox(platform::Surface s, int x1, int y1, int x2, int y2, platform::Colour colour) override {
        surfaces_.FillBox(s, x1, y1, x2, y2, colour);
    }
    void DrawText(platform::Surface s, int x, int y, const std::u32string& text, const platform::Font& font,
                  platform::Colour colour) override {
        surfaces_.DrawText(s, x, y, text, font, colour);
    }
    void CopyBlock(platform::Surface source, int sourceX, int sourceY, int width, int height,
                   platform::Surface destination, int destinationX, int destinationY) override {
        surfaces_.CopyBlock(source, sourceX, sourceY, width, height, destination, destinationX, destinationY);
    }
    void ResizeSurface(platform::Surface s, int width, int height) override {
        surfaces_.ResizeSurface(s, width, height);
    }
    void LoadPicture(const std::string& path) override { surfaces_.LoadPicture(path); }
    void Repainted() override { shown_ = surfaces_.Image(platform::Surface::Window); }

    // The whole client area's back buffer as last repainted (labels and buttons are
    // widgets on top of it, recorded by the fake as text).
    const QImage& Shown() const { return shown_; }

private:
    platform::ImageSurfaces surfaces_;
    QImage shown_;
};

// The window of `os` as last repainted, in real pixels.
inline const QImage& ShownImage(const FakePlatform& os) {
    return static_cast<const QtDrawing&>(os.drawing()).Shown();
}

}  // namespace fake
