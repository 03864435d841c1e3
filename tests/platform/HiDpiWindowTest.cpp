// The real window at the screen's device pixel ratio, which the test run sets with
// QT_SCALE_FACTOR (1 when unset): the surfaces follow it, the window shows its back
// buffer one to one, and the labels and buttons keep their bold.
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cmath>

#include "platform/Ink.h"
#include "platform/qt/GameFont.h"
#include "platform/qt/QtPlatform.h"

namespace {

using platform::Surface;

// Text that does not parse as a number leaves ok false, so it yields 1.0 just as an unset variable
// does.
double ScreenRatio() {
    bool ok = false;
    const double ratio = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok ? ratio : 1.0;
}

// RGB32 makes every pixel read back with full alpha, so the tests compare and sum colour alone.
QImage Grab(QWidget* widget) { return widget->grab().toImage().convertToFormat(QImage::Format_RGB32); }

class ScreenRatioTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so nothing drawn or set on the widgets in one test
    // carries over to the next.
    platform::QtPlatform os;
};

TEST_F(ScreenRatioTest, SurfacesTakeTheRatioOfTheWindowsScreen) {
    const double ratio = ScreenRatio();
    EXPECT_DOUBLE_EQ(os.WindowWidget()->devicePixelRatioF(), ratio);
    const struct {
        Surface surface;
        QSize logical;
    } cases[] = {{Surface::Canvas, {464, 250}}, {Surface::PicBack, {40, 30}}, {Surface::Window, {480, 405}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.surface));
        const QImage& image = os.SurfaceImage(c.surface);
        EXPECT_DOUBLE_EQ(image.devicePixelRatio(), ratio);
        // Each side is rounded on its own, halves upwards: at a ratio of 1.25 the 40 x 30 surface
        // must be 50 x 38 device pixels, since 30 * 1.25 is 37.5.
        EXPECT_EQ(image.size(), QSize(static_cast<int>(std::lround(c.logical.width() * ratio)),
                                      static_cast<int>(std::lround(c.logical.height() * ratio))));
    }
}

TEST_F(ScreenRatioTest, TheWindowShowsItsBackBufferPixelForPixel) {
    os.FillBox(Surface::Canvas, 0, 0, 464, 250, 0xFFFFFF);
    os.FillBox(Surface::Canvas, 3, 3, 61, 17, 0xFF0000);
    os.DrawText(Surface::Canvas, 20, 30, U"計算結果比べ ○×", {24, true, false}, 0x0000FF);
    // The block ends at 472 x 290, inside the 480 x 405 window surface, so none of the test
    // picture is clipped.
    os.CopyBlock(Surface::Canvas, 0, 0, 464, 250, Surface::Window, 8, 40);
    const QImage& back = os.SurfaceImage(Surface::Window);
    const QImage shown = Grab(os.WindowWidget());
    // The loop reads both images at the back buffer's coordinates, so a size mismatch has to end
    // the test before any pixel is read.
    ASSERT_EQ(shown.size(), back.size());
    int differing = 0;
    for (int y = 0; y < back.height(); ++y)
        for (int x = 0; x < back.width(); ++x) differing += shown.pixel(x, y) != back.pixel(x, y);
    EXPECT_EQ(differing, 0);
}

// The ink of a widget's text: grabbed with it, less grabbed without it.
double TextInk(QWidget* widget, const std::function<void(const QString&)>& setText, const QString& text) {
    // The empty widget is measured first so that its frame and shading cancel out in the
    // subtraction.
    setText(QString());
    const QImage bare = Grab(widget);
    setText(text);
    const QImage drawn = Grab(widget);
    // The sample comes from the top middle of the empty widget, where no text can colour it, and
    // serves both measurements.
    const QRgb background = bare.pixel(bare.width() / 2, 2);
    return platform_test::Ink(drawn, background) - platform_test::Ink(bare, background);
}

TEST_F(ScreenRatioTest, LabelsAndButtonsKeepTheirBold) {
    QLabel* title = os.LabelWidget(platform::Label::Title);
    QPushButton* square = os.ButtonWidget(3);
    QPushButton* wide = os.ButtonWidget(11);
    const struct {
        const char* name;
        QWidget* widget;
        std::function<void(const QString&)> setText;
        QString text;
    } cases[] = {
        {"title", title, [title](const QString& t) { title->setText(t); }, QStringLiteral("計算結果比べ")},
        {"square button", square, [square](const QString& t) { square->setText(t); }, QStringLiteral("＃")},
        {"wide button", wide, [wide](const QString& t) { wide->setText(t); }, QStringLiteral("スタート")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.widget->show();
        const QFont bold = c.widget->font();
        // If the widget's own font were not bold, the two measurements below would use the same
        // weight and the ratio would say nothing.
        ASSERT_TRUE(bold.bold());
        const double boldInk = TextInk(c.widget, c.setText, c.text);
        QFont regular = bold;
        // Copied from the bold font, so weight is the one property that differs between the
        // measurements.
        regular.setBold(false);
        c.widget->setFont(regular);
        const double regularInk = TextInk(c.widget, c.setText, c.text);
        c.widget->setFont(bold);
        // Guards the division below, and catches text that was not drawn at all.
        ASSERT_GT(regularInk, 0);
        // With 1000 units of regular ink, the bold text must hold more than 1450.
        EXPECT_GT(boldInk / regularInk, 1.45);
    }
}

}  // namespace
