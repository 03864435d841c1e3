// The fake platform without pixels: only its records of what was drawn.
#include "support/FakeDrawing.h"

namespace fake {

namespace {

class NoDrawing final : public Drawing {
public:
    void FillBox(platform::Surface, int, int, int, int, platform::Colour) override {}
    void DrawText(platform::Surface, int, int, const std::u32string&, const platform::Font&,
                  platform::Colour) override {}
    void CopyBlock(platform::Surface, int, int, int, int, platform::Surface, int, int) override {}
    void ResizeSurface(platform::Surface, int, int) override {}
    void LoadPicture(const std::string&) override {}
    void Repainted() override {}
};

}  // namespace

std::unique_ptr<Drawing> MakeDrawing(double) { return std::make_unique<NoDrawing>(); }

}  // namespace fake
