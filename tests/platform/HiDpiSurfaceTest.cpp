// The surfaces at device pixel ratios 1, 1.25, 1.5 and 2: logical areas cover the same
// place at every ratio, text is drawn at the device's resolution and stays bold,
// pictures come from their 2x drawing.
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/Ink.h"
#include "platform/qt/DoubleSizePicture.h"
#include "platform/qt/GameFont.h"
#include "platform/qt/ImageSurfaces.h"

namespace {

using platform::ImageSurfaces;
using platform::Surface;

constexpr platform::Colour kRed = 0x0000FF;  // 0x00BBGGRR
constexpr platform::Colour kBlue = 0xFF0000;
constexpr platform::Colour kBlack = 0x000000;
constexpr platform::Colour kWhite = 0xFFFFFF;
const QRgb kWhitePixel = qRgb(255, 255, 255);

int Round(double value) { return static_cast<int>(std::lround(value)); }

// Device pixels that differ from `colour`, as a bounding box.
QRect ChangedArea(const QImage& image, QRgb colour) {
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != colour) area |= QRect(x, y, 1, 1);
    return area;
}

class RatioTest : public ::testing::TestWithParam<double> {
protected:
    RatioTest() { surfaces.SetRatio(GetParam()); }
    const QImage& Image(Surface surface) { return surfaces.Image(surface); }
    ImageSurfaces surfaces;
};

// Boxes, a picture holder copied twice onto the canvas at odd and even places, and
// the canvas copied to the window: flat areas with sharp edges, as the grid of game 4.
void DrawFlatScene(ImageSurfaces& s) {
    s.FillBox(Surface::Canvas, 0, 0, 464, 250, kWhite);
    s.FillBox(Surface::Canvas, 3, 5, 97, 61, kBlue);
    s.FillBox(Surface::Canvas, 97, 5, 98, 61, kRed);  // one logical pixel wide
    s.ResizeSurface(Surface::PicBack, 37, 23);
    s.FillBox(Surface::PicBack, 0, 0, 37, 23, kBlack);
    s.FillBox(Surface::PicBack, 1, 1, 36, 22, 0x00FF00);
    s.FillBox(Surface::PicBack, 17, 9, 20, 12, kRed);
    s.CopyBlock(Surface::PicBack, 0, 0, 37, 23, Surface::Canvas, 111, 71);
    s.CopyBlock(Surface::PicBack, 0, 0, 37, 23, Surface::Canvas, 148, 71);  // meets the first
    s.CopyBlock(Surface::PicBack, 1, 1, 35, 21, Surface::Canvas, 201, 150);
    s.CopyBlock(Surface::Canvas, 0, 0, 464, 250, Surface::Window, 8, 40);
}

TEST_P(RatioTest, FlatAreasHoldTheSameColourAsAtRatioOne) {
    ImageSurfaces reference;
    DrawFlatScene(reference);
    DrawFlatScene(surfaces);
    const QImage& single = reference.Image(Surface::Window);
    const QImage& scaled = Image(Surface::Window);
    const double ratio = GetParam();
    ASSERT_EQ(scaled.size(), QSize(Round(480 * ratio), Round(405 * ratio)));
    int checked = 0;
    for (int y = 0; y < scaled.height(); ++y) {
        for (int x = 0; x < scaled.width(); ++x) {
            // The logical pixel under this device pixel's centre, where it and its
            // eight neighbours are one colour at ratio 1.
            const int lx = static_cast<int>((x + 0.5) / ratio);
            const int ly = static_cast<int>((y + 0.5) / ratio);
            if (lx < 1 || ly < 1 || lx >= 479 || ly >= 404) continue;
            const QRgb colour = single.pixel(lx, ly);
            bool flat = true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) flat = flat && single.pixel(lx + dx, ly + dy) == colour;
            if (!flat) continue;
            ++checked;
            ASSERT_EQ(scaled.pixel(x, y), colour) << "device " << x << ',' << y << " logical " << lx << ',' << ly;
        }
    }
    EXPECT_GT(checked, scaled.width() * scaled.height() / 2);
}

TEST_P(RatioTest, ACopyCoversWhatABoxOfItsSizeCovers) {
    // A red block in a blue holder: copied, it must land exactly where a box of the
    // same logical place lands, with nothing of the blue around it.
    surfaces.ResizeSurface(Surface::PicBack, 20, 20);
    surfaces.FillBox(Surface::PicBack, 0, 0, 20, 20, kBlue);
    surfaces.FillBox(Surface::PicBack, 5, 3, 10, 7, kRed);
    for (const QPoint at : {QPoint(7, 11), QPoint(8, 12), QPoint(13, 0)}) {
        SCOPED_TRACE(testing::Message() << at.x() << ',' << at.y());
        surfaces.ResizeSurface(Surface::Canvas, 464, 250);
        surfaces.CopyBlock(Surface::PicBack, 5, 3, 5, 4, Surface::Canvas, at.x(), at.y());
        const QRect copied = ChangedArea(Image(Surface::Canvas), kWhitePixel);
        for (int y = copied.top(); y <= copied.bottom(); ++y)
            for (int x = copied.left(); x <= copied.right(); ++x)
                ASSERT_EQ(Image(Surface::Canvas).pixel(x, y), qRgb(255, 0, 0)) << x << ',' << y;
        surfaces.ResizeSurface(Surface::Canvas, 464, 250);
        surfaces.FillBox(Surface::Canvas, at.x(), at.y(), at.x() + 5, at.y() + 4, kRed);
        EXPECT_EQ(copied, ChangedArea(Image(Surface::Canvas), kWhitePixel));
    }
}

TEST_P(RatioTest, BoxesSideBySideLeaveNoSeam) {
    for (int x = 0; x < 40; ++x) surfaces.FillBox(Surface::Canvas, x, 3, x + 1, 4, x % 2 ? kRed : kBlue);
    const QImage& canvas = Image(Surface::Canvas);
    const QRect row = ChangedArea(canvas, kWhitePixel);
    EXPECT_EQ(row.left(), 0);
    EXPECT_EQ(row.width(), Round(40 * GetParam()));
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = row.left(); x <= row.right(); ++x) ASSERT_NE(canvas.pixel(x, y), kWhitePixel) << x << ',' << y;
}

TEST_P(RatioTest, AWipeOfTheLineRemovesEveryDotOfItsText) {
    // As the rank roulette does: big bold names wiped by a box over their line.
    const struct {
        int x, y, pixelSize;
        std::u32string text;
    } lines[] = {{110, 70, 48, U"並行世界級"}, {37, 151, 24, U"都道府県級"}, {5, 9, 96, U"○×"}, {301, 201, 19, U"①②"}};
    for (const auto& line : lines) {
        SCOPED_TRACE(line.pixelSize);
        surfaces.ResizeSurface(Surface::Canvas, 464, 250);
        surfaces.DrawText(Surface::Canvas, line.x, line.y, line.text, {line.pixelSize, true, false}, kBlue);
        ASSERT_TRUE(ChangedArea(Image(Surface::Canvas), kWhitePixel).isValid());
        const QFontMetrics metrics(platform::GameFont(line.pixelSize, true));
        // The line: its advance, room for a bold last glyph's overhang, one line high.
        const int width = metrics.horizontalAdvance(QString::fromStdU32String(line.text)) + metrics.height();
        surfaces.FillBox(Surface::Canvas, line.x, line.y, line.x + width, line.y + metrics.height(), kWhite);
        EXPECT_FALSE(ChangedArea(Image(Surface::Canvas), kWhitePixel).isValid());
    }
}

// Texts of the sizes and kinds the game draws, round digits among them.
const struct TextCase {
    int x, y, pixelSize;
    bool bold;
    std::u32string text;
} kTexts[] = {
    {200, 120, 48, true, U"08"}, {200, 120, 48, true, U"36"},  {200, 120, 48, true, U"96"},
    {5, 5, 24, true, U"第 3 問"},  {65, 55, 24, true, U"2番目に表示された数字はどれ？"},
    {30, 40, 16, false, U"その数字と順番を覚えてください。"}, {12, 150, 32, true, U"計算結果比べ"},
    {175, 95, 96, true, U"○×"},   {110, 70, 64, true, U"並行世界級"}, {301, 201, 19, false, U"①②"},
};

void Draw(ImageSurfaces& surfaces, const TextCase& text, platform::Colour colour) {
    surfaces.DrawText(Surface::Canvas, text.x, text.y, text.text, {text.pixelSize, text.bold, false}, colour);
}

// The box around a text's ink at ratio 1.
QRect InkAtRatioOne(const TextCase& text) {
    ImageSurfaces single;
    Draw(single, text, kBlue);
    return ChangedArea(single.Image(Surface::Canvas), kWhitePixel);
}

TEST_P(RatioTest, ATextInksOnlyTheDevicePixelsThatItsInkAtRatioOneTouches) {
    // So a box with a pixel to spare around a text's ink at ratio 1 wipes it at every
    // ratio, as every wipe of the game has.
    const double ratio = GetParam();
    for (const TextCase& text : kTexts) {
        SCOPED_TRACE(QString::fromStdU32String(text.text).toStdString());
        const QRect ink = InkAtRatioOne(text);
        ASSERT_TRUE(ink.isValid());
        surfaces.ResizeSurface(Surface::Canvas, 464, 250);
        Draw(surfaces, text, kBlue);
        const QRect drawn = ChangedArea(Image(Surface::Canvas), kWhitePixel);
        const int left = static_cast<int>(std::floor(ink.left() * ratio));
        const int top = static_cast<int>(std::floor(ink.top() * ratio));
        const QRect touched(QPoint(left, top), QPoint(static_cast<int>(std::ceil((ink.right() + 1) * ratio)) - 1,
                                                      static_cast<int>(std::ceil((ink.bottom() + 1) * ratio)) - 1));
        EXPECT_TRUE(touched.contains(drawn))
            << "ink at device " << drawn.x() << ',' << drawn.y() << ' ' << drawn.width() << 'x' << drawn.height()
            << " beyond " << touched.x() << ',' << touched.y() << ' ' << touched.width() << 'x' << touched.height();
        surfaces.FillBox(Surface::Canvas, ink.left() - 1, ink.top() - 1, ink.right() + 2, ink.bottom() + 2, kWhite);
        EXPECT_FALSE(ChangedArea(Image(Surface::Canvas), kWhitePixel).isValid());
    }
}

TEST_P(RatioTest, GameTwosBoxWipesEveryNumberItFlashes) {
    // Its numbers at (200, 120), 36 pt bold, wiped by the box (200, 120)-(280, 160).
    for (int number = 10; number <= 99; ++number) {
        SCOPED_TRACE(number);
        surfaces.ResizeSurface(Surface::Canvas, 464, 250);
        const std::u32string digits{static_cast<char32_t>(U'0' + number / 10), static_cast<char32_t>(U'0' + number % 10)};
        surfaces.DrawText(Surface::Canvas, 200, 120, digits, {48, true, false}, kBlue);
        surfaces.FillBox(Surface::Canvas, 200, 120, 281, 161, kWhite);
        ASSERT_FALSE(ChangedArea(Image(Surface::Canvas), kWhitePixel).isValid());
    }
}

TEST_P(RatioTest, BoldTextCoversWhatItCoversAtRatioOne) {
    // Where the text is solid at ratio 1, it is (nearly) solid at this ratio too: the
    // glyphs neither move nor grow the other way. Measured per logical pixel.
    const double ratio = GetParam();
    for (const TextCase& text : kTexts) {
        if (!text.bold) continue;
        SCOPED_TRACE(QString::fromStdU32String(text.text).toStdString());
        ImageSurfaces single;
        Draw(single, text, kBlack);
        surfaces.ResizeSurface(Surface::Canvas, 464, 250);
        Draw(surfaces, text, kBlack);
        const QImage& scaled = Image(Surface::Canvas);
        double covered = 0;
        int solid = 0;
        for (int y = 0; y < 250; ++y)
            for (int x = 0; x < 464; ++x) {
                if (single.Image(Surface::Canvas).pixel(x, y) != qRgb(0, 0, 0)) continue;
                ++solid;
                double ink = 0;
                int pixels = 0;
                for (int dy = Round(y * ratio); dy < Round((y + 1) * ratio); ++dy)
                    for (int dx = Round(x * ratio); dx < Round((x + 1) * ratio); ++dx, ++pixels)
                        ink += 1 - qGray(scaled.pixel(dx, dy)) / 255.0;
                covered += ink / pixels;
            }
        ASSERT_GT(solid, 0);
        EXPECT_GT(covered / solid, 0.95);
    }
}

TEST_P(RatioTest, BoldTextHasMoreInkAtEverySize) {
    // Synthetic bold widens every stroke by about 1/24 of the size: over half as much
    // ink again at any size and ratio, where Qt's own is thin or missing.
    for (int pixelSize : {16, 24, 48, 64, 96}) {
        SCOPED_TRACE(pixelSize);
        double ink[2] = {};
        for (bool bold : {false, true}) {
            surfaces.ResizeSurface(Surface::Canvas, 464, 250);
            surfaces.DrawText(Surface::Canvas, 2, 2, U"開始○×A1", {pixelSize, bold, false}, kBlack);
            ink[bold] = platform_test::Ink(Image(Surface::Canvas), kWhitePixel);
        }
        ASSERT_GT(ink[0], 0);
        EXPECT_GT(ink[1] / ink[0], 1.45);
    }
}

// A holder with edges everywhere: every logical pixel a colour of its own, and bold
// text on top, whose edges at the device's resolution differ within a logical pixel.
void DrawDetailedHolder(ImageSurfaces& s) {
    s.ResizeSurface(Surface::PicBack, 40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const auto colour = static_cast<platform::Colour>((x * 6) | (y * 8) << 8 | ((x * 7 + y * 13) % 256) << 16);
            s.FillBox(Surface::PicBack, x, y, x + 1, y + 1, colour);
        }
    s.DrawText(Surface::PicBack, 2, 3, U"○計", {24, true, false}, kBlack);
}

TEST_P(RatioTest, EachDevicePixelOfACopyShowsTheSourcePixelUnderItsCentre) {
    // Between blocks whose device sizes differ by a rounding, the copy stretches the
    // source's device pixels onto the destination's: each takes the one under its centre.
    const double ratio = GetParam();
    DrawDetailedHolder(surfaces);
    const QImage& holder = Image(Surface::PicBack);
    int stretched = 0;
    for (int sourceShift = 0; sourceShift < 4; ++sourceShift)
        for (int shift = 0; shift < 4; ++shift)
            for (int size : {1, 2, 3, 7, 20}) {
                const QRect source(sourceShift, sourceShift + 1, size, size - (size > 1));
                const QPoint at(101 + shift, 51 + 2 * shift);
                SCOPED_TRACE(testing::Message() << "from " << source.x() << ',' << source.y() << " to " << at.x() << ','
                                                << at.y() << " size " << size);
                surfaces.ResizeSurface(Surface::Canvas, 464, 250);
                surfaces.CopyBlock(Surface::PicBack, source.x(), source.y(), source.width(), source.height(),
                                   Surface::Canvas, at.x(), at.y());
                const auto device = [ratio](const QRect& logical) {
                    const int left = Round(logical.left() * ratio), top = Round(logical.top() * ratio);
                    return QRect(left, top, Round((logical.left() + logical.width()) * ratio) - left,
                                 Round((logical.top() + logical.height()) * ratio) - top);
                };
                const QRect read = device(source);
                const QRect write = device(QRect(at, source.size()));
                stretched += read.size() != write.size();
                for (int y = 0; y < write.height(); ++y)
                    for (int x = 0; x < write.width(); ++x) {
                        const int sx = read.x() + static_cast<int>((x + 0.5) * read.width() / write.width());
                        const int sy = read.y() + static_cast<int>((y + 0.5) * read.height() / write.height());
                        ASSERT_EQ(Image(Surface::Canvas).pixel(write.x() + x, write.y() + y), holder.pixel(sx, sy))
                            << "device " << x << ',' << y << " of the copy";
                    }
                EXPECT_EQ(ChangedArea(Image(Surface::Canvas), kWhitePixel), write);
            }
    // Only at a fractional ratio do some of these blocks differ in device size.
    EXPECT_EQ(stretched > 0, ratio != std::floor(ratio));
}

INSTANTIATE_TEST_SUITE_P(Ratios, RatioTest, ::testing::Values(1.0, 1.25, 1.5, 2.0));

TEST(HiDpiText, EdgesAtRatioTwoAreNotDoubledPixels) {
    ImageSurfaces surfaces;
    surfaces.SetRatio(2);
    surfaces.DrawText(Surface::Canvas, 11, 7, U"計算結果比べ○△", {24, true, false}, kBlack);
    const QImage& canvas = surfaces.Image(Surface::Canvas);
    // Of the 2 x 2 blocks that are neither paper nor solid ink, the glyph's edge, a
    // pixel-doubled drawing would make every one a single colour.
    int edge = 0, flat = 0;
    for (int y = 0; y + 1 < canvas.height(); y += 2) {
        for (int x = 0; x + 1 < canvas.width(); x += 2) {
            const QRgb block[] = {canvas.pixel(x, y), canvas.pixel(x + 1, y), canvas.pixel(x, y + 1),
                                  canvas.pixel(x + 1, y + 1)};
            bool paper = true, solid = true, same = true;
            for (QRgb p : block) {
                paper = paper && p == kWhitePixel;
                solid = solid && p == qRgb(0, 0, 0);
                same = same && p == block[0];
            }
            if (paper || solid) continue;
            ++edge;
            flat += same;
        }
    }
    ASSERT_GT(edge, 100);
    EXPECT_LT(flat, edge / 4);
}

TEST(HiDpiRatio, ARatioChangeKeepsTheDrawingInPlace) {
    ImageSurfaces surfaces;
    surfaces.FillBox(Surface::Canvas, 10, 10, 20, 20, kRed);
    surfaces.SetRatio(2);
    const QImage& canvas = surfaces.Image(Surface::Canvas);
    EXPECT_EQ(surfaces.LogicalSize(Surface::Canvas), QSize(464, 250));
    EXPECT_EQ(canvas.size(), QSize(928, 500));
    EXPECT_EQ(canvas.devicePixelRatio(), 2.0);
    EXPECT_EQ(canvas.pixel(30, 30), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.pixel(10, 10), kWhitePixel);
    EXPECT_EQ(surfaces.Image(Surface::Window).pixel(900, 800), qRgb(0xC0, 0xFF, 0xC0));
}

// Greys in an image: pixels neither black nor white.
int Greys(const QImage& image) {
    int greys = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) greys += image.pixel(x, y) != kWhitePixel && image.pixel(x, y) != qRgb(0, 0, 0);
    return greys;
}

// The centre of an image's ink against white, in logical pixels.
QPointF InkCentre(const QImage& image) {
    double ink = 0, x = 0, y = 0;
    for (int dy = 0; dy < image.height(); ++dy)
        for (int dx = 0; dx < image.width(); ++dx) {
            const double darkness = 255 - qGray(image.pixel(dx, dy));
            ink += darkness;
            x += darkness * (dx + 0.5);
            y += darkness * (dy + 0.5);
        }
    const double ratio = image.devicePixelRatio();
    return QPointF(x / ink / ratio, y / ink / ratio);
}

TEST(HiDpiRatio, ARatioChangeResamplesEveryDrawingSmoothlyInPlace) {
    // Black and white only, with edges at every logical pixel: one-pixel stripes and
    // checks on each surface. Resampled smoothly, the edges take greys; the ink keeps
    // its amount and, within a quarter of a pixel, its place.
    const struct {
        double from, to;
    } changes[] = {{1, 2}, {1, 1.5}, {1, 1.25}, {2, 1.5}, {1.5, 1}};
    for (const auto& change : changes) {
        SCOPED_TRACE(testing::Message() << change.from << " to " << change.to);
        ImageSurfaces surfaces(change.from);
        surfaces.ResizeSurface(Surface::PicBack, 40, 30);
        for (int i = 0; i < 20; ++i) {
            surfaces.FillBox(Surface::Canvas, 10 + 2 * i, 10, 11 + 2 * i, 60, kBlack);
            surfaces.FillBox(Surface::PicBack, i * 2, i % 3, i * 2 + 1, 30 - i, kBlack);
            for (int j = 0; j < 20; ++j)
                if ((i + j) % 2 == 0) surfaces.FillBox(Surface::Canvas, 100 + i, 100 + j, 101 + i, 101 + j, kBlack);
        }
        surfaces.FillBox(Surface::Window, 0, 0, 480, 405, kWhite);
        surfaces.CopyBlock(Surface::Canvas, 0, 0, 200, 150, Surface::Window, 8, 40);
        const Surface all[] = {Surface::Canvas, Surface::PicBack, Surface::Window};
        std::vector<QImage> before;
        for (Surface surface : all) before.push_back(surfaces.Image(surface));
        surfaces.SetRatio(change.to);
        for (std::size_t i = 0; i < before.size(); ++i) {
            SCOPED_TRACE(static_cast<int>(all[i]));
            const QImage& after = surfaces.Image(all[i]);
            ASSERT_EQ(Greys(before[i]), 0);
            EXPECT_GT(Greys(after), after.width());
            EXPECT_NEAR(platform_test::Ink(after, kWhitePixel) / platform_test::Ink(before[i], kWhitePixel), 1, 0.02);
            const QPointF moved = InkCentre(after) - InkCentre(before[i]);
            EXPECT_LT(std::hypot(moved.x(), moved.y()), 0.25) << moved.x() << ',' << moved.y();
        }
    }
}

// ---- Pictures ----

QImage Rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

class HiDpiPicture : public ::testing::Test {
protected:
    static std::string Data(const char* name) { return std::string(ZENTROVA_DATA_DIR "/pic/") + name; }
    ImageSurfaces surfaces;
};

TEST_F(HiDpiPicture, AboveRatioOneTheDoubleSizeDrawingIsShown) {
    const QImage single = Rgb(QImage(QString::fromStdString(Data("title.gif"))));
    const QImage twice = Rgb(QImage(QString::fromStdString(Data("title@2x.gif"))));
    ASSERT_FALSE(single.isNull());
    ASSERT_EQ(twice.size(), single.size() * 2);
    const struct {
        double ratio;
        QImage expected;
    } cases[] = {
        {1, single},
        {2, twice},
        {1.5, Rgb(twice.scaled(690, 375, Qt::IgnoreAspectRatio, Qt::SmoothTransformation))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ratio);
        surfaces.SetRatio(c.ratio);
        ASSERT_TRUE(surfaces.LoadPicture(Data("title.gif")));
        EXPECT_EQ(surfaces.LogicalSize(Surface::PicBack), single.size());  // what the game measures
        QImage shown = Rgb(surfaces.Image(Surface::PicBack));
        shown.setDevicePixelRatio(1);
        EXPECT_TRUE(shown == c.expected);
    }
}

// A 3 x 2 GIF, all blue.
const unsigned char kBlueGif[] = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x03, 0x00, 0x02, 0x00, 0xf0, 0x00, 0x00, 0x00, 0x00,
    0xff, 0x00, 0x00, 0x00, 0x21, 0xf9, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00,
    0x00, 0x00, 0x03, 0x00, 0x02, 0x00, 0x00, 0x02, 0x02, 0x84, 0x5f, 0x00, 0x3b};

TEST_F(HiDpiPicture, WithoutAUsableDoubleSizeFileThe1xIsScaled) {
    QTemporaryDir folder;
    auto write = [&](const char* name, qint64 size) {
        QFile file(folder.filePath(QLatin1String(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(kBlueGif), size);
        return file.fileName().toStdString();
    };
    const struct {
        const char* name;
        const char* doubleName;  // null: none
        qint64 doubleBytes;
        bool said;
    } cases[] = {
        {"alone.gif", nullptr, 0, false},
        {"wrong.gif", "wrong@2x.gif", sizeof kBlueGif, true},  // 3 x 2, not 6 x 4
        {"broken.gif", "broken@2x.gif", 20, true},
    };
    surfaces.SetRatio(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = write(c.name, sizeof kBlueGif);
        if (c.doubleName != nullptr) write(c.doubleName, c.doubleBytes);
        testing::internal::CaptureStderr();
        ASSERT_TRUE(surfaces.LoadPicture(path));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.find(platform::DoubleSizePath(path)) != std::string::npos, c.said) << said;
        EXPECT_EQ(surfaces.LogicalSize(Surface::PicBack), QSize(3, 2));
        EXPECT_EQ(surfaces.Image(Surface::PicBack).size(), QSize(6, 4));
        EXPECT_FALSE(ChangedArea(Rgb(surfaces.Image(Surface::PicBack)), qRgb(0, 0, 255)).isValid());
    }
}

TEST_F(HiDpiPicture, WithoutItsDoubleSizeFileAPictureWithDetailIsScaledSmoothly) {
    // The result picture alone in a folder: at 1.5 and 2 its 1x drawing, every edge
    // resampled smoothly rather than its pixels repeated.
    QTemporaryDir folder;
    const QString alone = folder.filePath(QStringLiteral("result.gif"));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(Data("result.gif")), alone));
    const QImage single = Rgb(QImage(alone));
    for (double ratio : {1.5, 2.0}) {
        SCOPED_TRACE(ratio);
        surfaces.SetRatio(ratio);
        ASSERT_TRUE(surfaces.LoadPicture(alone.toStdString()));
        QImage shown = Rgb(surfaces.Image(Surface::PicBack));
        shown.setDevicePixelRatio(1);
        const QSize size(Round(single.width() * ratio), Round(single.height() * ratio));
        EXPECT_TRUE(shown == Rgb(single.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
        EXPECT_FALSE(shown == Rgb(single.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    }
}

TEST(DoubleSizePath, NamesTheFileBesideIt) {
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"/game/pic/title.gif", "/game/pic/title@2x.gif"},
        {"pic/frame.GIF", "pic/frame@2x.GIF"},
        {"/a.b/result", "/a.b/result@2x"},
        {"/pic/.gif", "/pic/.gif@2x"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::DoubleSizePath(c.path), c.expected);
}

TEST(DoubleSizePath, EveryGamePictureHasOneMadeByTheDataTool) {
    const QDir pictures(QStringLiteral(ZENTROVA_DATA_DIR "/pic"));
    const QStringList files = pictures.entryList({QStringLiteral("*.gif")}, QDir::Files);
    int singles = 0;
    for (const QString& name : files) {
        if (name.contains(QLatin1Char('@'))) continue;
        ++singles;
        const std::string doublePath = platform::DoubleSizePath(pictures.filePath(name).toStdString());
        EXPECT_TRUE(QFile::exists(QString::fromStdString(doublePath))) << doublePath;
    }
    EXPECT_EQ(singles, 3);
}

}  // namespace
