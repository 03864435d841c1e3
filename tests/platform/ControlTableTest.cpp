// The main window's controls on the real window, each where the game's control table
// puts it, to the pixel. The numbers are written out here, as the table gives them,
// not taken from the layout constants that the window is built from, so a control
// moved or resized there fails here.
#include <QApplication>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include "app/Program.h"
#include "platform/qt/QtPlatform.h"
#include "stage/ProgFunction.h"

namespace {

using platform::Surface;

const struct Control {
    const char* name;
    int x, y, width, height;
} kControls[] = {
    {"lblTitle", 4, 4, 257, 25},
    {"lblTimerLeft", 296, 4, 73, 25},
    {"lblTimer", 368, 4, 37, 25},
    {"lblTimerRight", 404, 4, 73, 25},
    {"cmd0", 4, 304, 41, 41},
    {"cmd1", 52, 304, 41, 41},
    {"cmd2", 100, 304, 41, 41},
    {"cmd3", 148, 304, 41, 41},
    {"cmd4", 196, 304, 41, 41},
    {"cmd5", 244, 304, 41, 41},
    {"cmd6", 292, 304, 41, 41},
    {"cmd7", 340, 304, 41, 41},
    {"cmd8", 388, 304, 41, 41},
    {"cmd9", 436, 304, 41, 41},
    {"cmd10", 4, 352, 89, 41},
    {"cmd11", 100, 352, 89, 41},
    {"cmd12", 196, 352, 89, 41},
    {"cmd13", 292, 352, 89, 41},
    {"cmd14", 388, 352, 89, 41},
};

class ControlTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProgMain::AttachPlatform(os);
        os.ShowWindow();
        QCoreApplication::processEvents();
    }
    platform::QtPlatform os;
};

TEST_F(ControlTableTest, EveryControlHasTheTablesPlaceAndSize) {
    QWidget* window = os.WindowWidget();
    EXPECT_EQ(window->size(), QSize(480, 405));
    for (const Control& control : kControls) {
        SCOPED_TRACE(control.name);
        const auto found = window->findChildren<QWidget*>(QLatin1String(control.name));
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(found[0]->parentWidget(), window);
        EXPECT_EQ(found[0]->geometry(), QRect(control.x, control.y, control.width, control.height));
    }
    // The hidden surfaces: the canvas and the picture holder, in logical pixels.
    EXPECT_EQ(os.SurfaceImage(Surface::Canvas).deviceIndependentSize(), QSizeF(464, 250));
    EXPECT_EQ(os.SurfaceImage(Surface::PicBack).deviceIndependentSize(), QSizeF(40, 30));
}

TEST_F(ControlTableTest, TheCanvasIsCopiedOntoTheWindowAt8And40) {
    // A red canvas whose used area has blue corner pixels, shown as every screen shows
    // it: the 460 x 250 used area lands at (8, 40), and nothing beyond it.
    ProgFunction::FillCanvasBox(0, 0, 463, 249, 0x0000FF);  // corners included
    for (const auto& [x, y] : {std::pair<std::int16_t, std::int16_t>{0, 0}, {459, 0}, {0, 249}, {459, 249}})
        ProgFunction::FillCanvasBox(x, y, x, y, 0xFF0000);
    ProgFunction::ShowQuestion();
    const QImage shown = os.WindowWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(480, 405));
    const QRgb blue = qRgb(0, 0, 255), red = qRgb(255, 0, 0), stage = qRgb(0xC0, 0xFF, 0xC0);
    const struct {
        int x, y;
        QRgb expected;
    } pixels[] = {
        {8, 40, blue},    {467, 40, blue},  {8, 289, blue},   {467, 289, blue},  // the canvas's corners
        {9, 41, red},     {466, 288, red},  {240, 165, red},                    // inside them
        {7, 40, stage},   {8, 39, stage},   {468, 40, stage}, {467, 39, stage},  // and the stage around
        {7, 289, stage},  {8, 290, stage},  {468, 289, stage}, {467, 290, stage},
    };
    for (const auto& pixel : pixels) {
        SCOPED_TRACE(testing::Message() << pixel.x << ',' << pixel.y);
        EXPECT_EQ(shown.pixel(pixel.x, pixel.y), pixel.expected);
    }
}

}  // namespace
