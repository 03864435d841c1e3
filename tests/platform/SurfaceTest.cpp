// Drawing on the three surfaces: boxes, copies, text and pictures, all clipped.
#include <QDir>
#include <QFontMetrics>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <string>

#include "FileFixtures.h"
#include "platform/WindowLayout.h"
#include "platform/qt/GameFont.h"
#include "platform/qt/QtPlatform.h"

namespace {

using platform::Surface;

// Draws through the platform object and reads the results back as images, pixel by pixel. Drawing
// calls take colours with blue in the high byte, while the images give Qt's red-first values, so
// expectations are spelt with qRgb. Most checks reduce a surface to the bounding box of the pixels
// that differ from its starting colour and compare that with a rectangle worked out by hand. Table
// tests resize the surface before a case, which wipes it to white, so that no case sees the ink of
// the one before. The picture tests add files on disk and watch whether PicBack is replaced or
// left alone.
constexpr platform::Colour kRed = 0x0000FF;  // 0x00BBGGRR
constexpr platform::Colour kBlue = 0xFF0000;
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBackground = qRgb(0xC0, 0xFF, 0xC0);

class SurfaceTest : public ::testing::Test {
protected:
    QRgb Pixel(Surface surface, int x, int y) { return os.SurfaceImage(surface).pixel(x, y); }

    // Pixels of the whole surface that differ from `colour`, as a bounding box.
    QRect ChangedArea(Surface surface, QRgb colour) {
        // Uniting with a null rectangle gives the other one, so the area grows from the first
        // differing pixel. With no such pixel it stays null, which equals QRect() and is not
        // valid; the tests use both facts to say that nothing was drawn.
        const QImage& image = os.SurfaceImage(surface);
        QRect area;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != colour) area |= QRect(x, y, 1, 1);
        return area;
    }

    platform::QtPlatform os;
};

TEST_F(SurfaceTest, SurfacesStartAtTheirSizesAndColours) {
    const struct {
        Surface surface;
        QSize size;
        QRgb colour;
    } cases[] = {
        {Surface::Canvas, {464, 250}, kWhite},
        {Surface::PicBack, {40, 30}, kWhite},
        {Surface::Window, {480, 405}, kBackground},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.surface));
        EXPECT_EQ(os.SurfaceImage(c.surface).size(), c.size);
        EXPECT_FALSE(ChangedArea(c.surface, c.colour).isValid());
    }
}

TEST_F(SurfaceTest, ColoursAreBlueGreenRed) {
    os.FillBox(Surface::Canvas, 0, 0, 1, 1, kRed);
    os.FillBox(Surface::Canvas, 1, 0, 2, 1, kBlue);
    // Three unequal bytes show up any swap: 0x12 is blue, 0x34 green and 0x56 red.
    os.FillBox(Surface::Canvas, 2, 0, 3, 1, 0x123456);
    EXPECT_EQ(Pixel(Surface::Canvas, 0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(Pixel(Surface::Canvas, 1, 0), qRgb(0, 0, 255));
    EXPECT_EQ(Pixel(Surface::Canvas, 2, 0), qRgb(0x56, 0x34, 0x12));
}

TEST_F(SurfaceTest, FillBoxCoversHalfOpenBoxClipped) {
    // The second corner is left out: x from 2 to 5 and y from 3 to 4 cover 3 x 1 pixels. Clipping
    // cuts 460..500 to the 4 columns before 464, and 245..300 to the 5 rows before 250. In the
    // last case x2 - x1 does not fit an int, so the corners have to be clipped before a width is
    // taken.
    const struct {
        const char* name;
        int x1, y1, x2, y2;
        QRect expected;  // null: nothing drawn
    } cases[] = {
        {"inside", 2, 3, 5, 4, QRect(2, 3, 3, 1)},
        {"empty width", 5, 3, 5, 9, QRect()},
        {"inverted", 9, 9, 3, 3, QRect()},
        {"over the left top edge", -10, -10, 2, 2, QRect(0, 0, 2, 2)},
        {"over the right bottom edge", 460, 245, 500, 300, QRect(460, 245, 4, 5)},
        {"wholly outside", 464, 0, 470, 10, QRect()},
        {"everything", INT_MIN, INT_MIN, INT_MAX, INT_MAX, QRect(0, 0, 464, 250)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        os.ResizeSurface(Surface::Canvas, 464, 250);
        os.FillBox(Surface::Canvas, c.x1, c.y1, c.x2, c.y2, kRed);
        EXPECT_EQ(ChangedArea(Surface::Canvas, kWhite), c.expected);
        // The bounding box alone would accept a wrong colour, so one corner pixel is checked too.
        // A null rectangle has no pixel to look at.
        if (!c.expected.isNull()) {
            EXPECT_EQ(Pixel(Surface::Canvas, c.expected.x(), c.expected.y()), qRgb(255, 0, 0));
        }
    }
}

TEST_F(SurfaceTest, CanvasPixelLandsAtItsWindowPlace) {
    os.FillBox(Surface::Canvas, 0, 0, 1, 1, kRed);
    os.CopyBlock(Surface::Canvas, 0, 0, 464, 250, Surface::Window, platform::layout::kCanvas.x,
                 platform::layout::kCanvas.y);
    EXPECT_EQ(Pixel(Surface::Window, 8, 40), qRgb(255, 0, 0));
    // The rest of the Canvas is white and differs from the window's background, so the whole
    // copied block counts as changed below, not just the red pixel.
    EXPECT_EQ(Pixel(Surface::Window, 9, 40), kWhite);
    EXPECT_EQ(Pixel(Surface::Window, 7, 39), kBackground);
    EXPECT_EQ(ChangedArea(Surface::Window, kBackground), QRect(8, 40, 464, 250));
}

TEST_F(SurfaceTest, CopyBlockClipsSourceAndDestination) {
    // PicBack (40 x 30) gets a red pixel at (1, 1); each case copies it to Canvas.
    const struct {
        const char* name;
        // When the source starts outside, the destination has to move with it. From (-1, -1) the
        // red pixel at (1, 1) lies 2 in and 2 down, so it lands at (10 + 2, 20 + 2) = (12, 22),
        // not at (10, 20). In the huge case the block shrinks to what PicBack holds from (1, 1)
        // on, and the red pixel is its first.
        int sx, sy, w, h, dx, dy;
        QRect expected;  // changed pixels on Canvas, all red here
    } cases[] = {
        {"plain", 1, 1, 1, 1, 10, 20, QRect(10, 20, 1, 1)},
        {"source starts off the left top", -1, -1, 3, 3, 10, 20, QRect(12, 22, 1, 1)},
        {"destination off the left top", 1, 1, 1, 1, -1, 5, QRect()},
        {"destination off the right bottom", 1, 1, 1, 1, 464, 250, QRect()},
        {"zero size", 1, 1, 0, 1, 10, 20, QRect()},
        {"negative size", 1, 1, -4, -4, 10, 20, QRect()},
        {"huge size clipped", 1, 1, INT_MAX, INT_MAX, 0, 0, QRect(0, 0, 1, 1)},
        {"far off coordinates", INT_MIN, INT_MIN, 5, 5, INT_MAX, INT_MAX, QRect()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        os.ResizeSurface(Surface::Canvas, 464, 250);
        // Both surfaces start afresh. The white pixels that are copied along with the red one
        // leave no trace on a white Canvas, so the changed area is the red pixel alone.
        os.ResizeSurface(Surface::PicBack, 40, 30);
        os.FillBox(Surface::PicBack, 1, 1, 2, 2, kRed);
        os.CopyBlock(Surface::PicBack, c.sx, c.sy, c.w, c.h, Surface::Canvas, c.dx, c.dy);
        const QRect changed = ChangedArea(Surface::Canvas, kWhite);
        EXPECT_EQ(changed, c.expected);
    }
}

TEST_F(SurfaceTest, CopyWithinOneSurfaceHandlesOverlap) {
    // A red, green, blue row shifted right by one over itself.
    os.FillBox(Surface::Canvas, 0, 0, 1, 1, kRed);
    os.FillBox(Surface::Canvas, 1, 0, 2, 1, 0x00FF00);
    os.FillBox(Surface::Canvas, 2, 0, 3, 1, kBlue);
    // Source columns 0 to 2 and target columns 1 to 3 share two pixels. A plain copy from left to
    // right would read column 1 after overwriting it and smear red over the whole row.
    os.CopyBlock(Surface::Canvas, 0, 0, 3, 1, Surface::Canvas, 1, 0);
    EXPECT_EQ(Pixel(Surface::Canvas, 1, 0), qRgb(255, 0, 0));
    EXPECT_EQ(Pixel(Surface::Canvas, 2, 0), qRgb(0, 255, 0));
    EXPECT_EQ(Pixel(Surface::Canvas, 3, 0), qRgb(0, 0, 255));
}

TEST_F(SurfaceTest, ResizeMakesAFreshWhiteSurface) {
    os.FillBox(Surface::PicBack, 0, 0, 40, 30, kRed);
    // The surface was red all over, so any white found afterwards comes from the resize, and
    // nothing of the old picture is carried over.
    os.ResizeSurface(Surface::PicBack, 7, 3);
    EXPECT_EQ(os.SurfaceImage(Surface::PicBack).size(), QSize(7, 3));
    EXPECT_FALSE(ChangedArea(Surface::PicBack, kWhite).isValid());

    // An empty surface takes every call without harm.
    os.ResizeSurface(Surface::PicBack, 0, -5);
    os.FillBox(Surface::PicBack, 0, 0, 10, 10, kRed);
    os.DrawText(Surface::PicBack, 0, 0, U"あ", {16, false, false}, kRed);
    os.CopyBlock(Surface::PicBack, 0, 0, 10, 10, Surface::Canvas, 0, 0);
    os.CopyBlock(Surface::Canvas, 0, 0, 10, 10, Surface::PicBack, 0, 0);
    // Copying from the empty surface must not put anything on the Canvas either, not even a blank
    // or black block.
    EXPECT_FALSE(ChangedArea(Surface::Canvas, kWhite).isValid());
}

TEST_F(SurfaceTest, TextCellStartsAtTheGivenCornerOverTheBackground) {
    // Blue instead of the usual white, so that a text background painted in white would count as
    // ink and fill the cell.
    os.FillBox(Surface::Canvas, 0, 0, 464, 250, kBlue);
    const platform::Font font{24, true, false};
    os.DrawText(Surface::Canvas, 100, 50, U"漢字", font, kRed);
    // The cell is measured apart from the drawing, with the same face, size and weight. Should
    // DrawText choose its font differently, the ink may leave this rectangle.
    const QFontMetrics metrics(platform::GameFont(24, true));
    const QRect cell(100, 50, metrics.horizontalAdvance(QStringLiteral("漢字")), metrics.height());
    const QRect inked = ChangedArea(Surface::Canvas, qRgb(0, 0, 255));
    ASSERT_TRUE(inked.isValid());
    EXPECT_TRUE(cell.contains(inked)) << "ink outside the text cell";
    EXPECT_GT(inked.height(), 12);  // a real glyph, not a speck
    // Transparent background: the cell's corner keeps the blue beneath.
    EXPECT_EQ(Pixel(Surface::Canvas, 100, 50), qRgb(0, 0, 255));
    // The ink is the text colour, red.
    const QColor centre = QColor(Pixel(Surface::Canvas, inked.center().x(), inked.center().y()));
    // Smoothed glyph edges mix red with blue, so a single pixel of pure red is enough. The centre
    // may fall in a gap between strokes, so its colour serves only the failure message.
    bool anyRed = false;
    for (int y = inked.top(); y <= inked.bottom(); ++y)
        for (int x = inked.left(); x <= inked.right(); ++x)
            anyRed = anyRed || Pixel(Surface::Canvas, x, y) == qRgb(255, 0, 0);
    EXPECT_TRUE(anyRed) << centre.name().toStdString();
}

TEST_F(SurfaceTest, NoInkAboveTheTopOfTheLine) {
    // The rank roulette wipes each name with a box that starts at the line's top;
    // nothing of the big bold names may reach above it.
    for (const std::u32string name : {U"並行世界級", U"都道府県級", U"茶の間級", U"宇宙級", U"開始", U"○"}) {
        os.ResizeSurface(Surface::Canvas, 464, 250);
        os.DrawText(Surface::Canvas, 110, 70, name, {48, true, false}, kBlue);
        const QRect inked = ChangedArea(Surface::Canvas, kWhite);
        ASSERT_TRUE(inked.isValid());
        // Row 70 itself may carry ink; row 69 and those above may not.
        EXPECT_GE(inked.top(), 70) << QString::fromStdU32String(name).toStdString();
    }
}

TEST_F(SurfaceTest, TextIsCutAtTheEdges) {
    // The Canvas is 464 x 250, so text at x 455 has 9 columns left to show and text at y 240 has
    // 10 rows. From -8 the 24 pixel glyphs still reach inside, while y 250 is the first row below
    // the surface. The extreme values would overflow an int if a text width or height were simply
    // added to them.
    const struct {
        const char* name;
        int x, y;
        bool inks;
    } cases[] = {
        {"over the right edge", 455, 10, true},
        {"over the bottom edge", 10, 240, true},
        {"over the left top corner", -8, -8, true},
        {"far left", -100000, 10, false},
        {"far right", 100000, 10, false},
        {"extremes low", INT_MIN, INT_MIN, false},
        {"extremes high", INT_MAX, INT_MAX, false},
        {"just below", 10, 250, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        os.ResizeSurface(Surface::Canvas, 464, 250);
        // Solid squares leave ink wherever a fair part of the text is visible, which thin strokes
        // might not.
        os.DrawText(Surface::Canvas, c.x, c.y, U"■■■■", {24, false, false}, 0);
        EXPECT_EQ(ChangedArea(Surface::Canvas, kWhite).isValid(), c.inks);
        EXPECT_EQ(os.SurfaceImage(Surface::Canvas).size(), QSize(464, 250));
    }
    // Odd font sizes are tolerated.
    os.DrawText(Surface::Canvas, 0, 0, U"A", {0, false, false}, 0);
    // These two calls have no expectation: the test passes if they return, whatever they draw.
    os.DrawText(Surface::Canvas, 0, 0, U"A", {-3, true, true}, 0);
}

// A 3 x 2 GIF, all blue, and a 2 x 1 GIF whose second pixel is transparent.
const unsigned char kBlueGif[] = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x03, 0x00, 0x02, 0x00, 0xf0, 0x00, 0x00, 0x00, 0x00,
    0xff, 0x00, 0x00, 0x00, 0x21, 0xf9, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00,
    0x00, 0x00, 0x03, 0x00, 0x02, 0x00, 0x00, 0x02, 0x02, 0x84, 0x5f, 0x00, 0x3b};
const unsigned char kRedAndClearGif[] = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x02, 0x00, 0x01, 0x00, 0xf0, 0x00, 0x00, 0x00, 0x00,
    0x00, 0xff, 0x00, 0x00, 0x21, 0xf9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00,
    0x00, 0x00, 0x02, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x0c, 0x0a, 0x00, 0x3b};

class PictureTest : public SurfaceTest {
protected:
    // Provides the files on disk; its calls return the path that LoadPicture is then given.
    FileFixtures files;
};

TEST_F(PictureTest, ValidGifTakesOverPicBack) {
    ASSERT_TRUE(os.LoadPicture(files.Write("blue.gif", kBlueGif, sizeof kBlueGif)));
    // PicBack takes the size of the picture, 40 x 30 becoming 3 x 2, instead of the picture being
    // drawn into the old surface.
    EXPECT_EQ(os.SurfaceImage(Surface::PicBack).size(), QSize(3, 2));
    EXPECT_EQ(Pixel(Surface::PicBack, 2, 1), qRgb(0, 0, 255));

    ASSERT_TRUE(os.LoadPicture(files.Write("clear.gif", kRedAndClearGif, sizeof kRedAndClearGif)));
    EXPECT_EQ(os.SurfaceImage(Surface::PicBack).size(), QSize(2, 1));
    EXPECT_EQ(Pixel(Surface::PicBack, 0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(Pixel(Surface::PicBack, 1, 0), kWhite);  // transparent shows white
}

TEST_F(PictureTest, PictureUnderAFolderNameThatIsNotUtf8Loads) {
    // The bytes 0xFF and 0xFE never occur in UTF-8, so a path that passes through a text
    // conversion on its way to the file would no longer name this folder.
    const std::string odd = files.Folder() + "/\xff\xfe";
    ASSERT_EQ(::mkdir(odd.c_str(), 0700), 0);
    // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
    // before the picture is loaded.
    std::ofstream(odd + "/blue.gif", std::ios::binary).write(reinterpret_cast<const char*>(kBlueGif), sizeof kBlueGif);
    ASSERT_TRUE(os.LoadPicture(odd + "/blue.gif"));
    EXPECT_EQ(os.SurfaceImage(Surface::PicBack).size(), QSize(3, 2));
}

TEST_F(PictureTest, UnreadablePictureLeavesPicBackAndSaysSoOnce) {
    const char garbage[] = "GIF89a but not really a picture";
    // The later cases could hang a plain read: opening a FIFO for reading waits for a writer, and
    // /dev/zero has no end. The last file is a valid picture that is one byte over the cap, so its
    // size alone is the reason to refuse it.
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"missing", files.Path("nothing-here.gif")},
        {"garbage", files.Write("garbage.gif", garbage, sizeof garbage)},
        {"truncated", files.Write("short.gif", kBlueGif, 20)},
        {"empty", files.Write("empty.gif", "", 0)},
        {"a folder", files.Folder()},
        {"a FIFO with no writer", files.Fifo("pipe.gif")},
        {"a link to /dev/zero", files.Link("zero.gif", "/dev/zero")},
        {"over the cap", files.Padded("huge.gif", kBlueGif, sizeof kBlueGif, platform::kMaxPictureBytes + 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A mark to recognise the old surface by. Since no load here succeeds, PicBack keeps its
        // first size of 40 x 30 and this red corner throughout.
        os.FillBox(Surface::PicBack, 0, 0, 1, 1, kRed);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(os.LoadPicture(c.path));
        // The second try of the same path must fail as well but add nothing to the error output.
        EXPECT_FALSE(os.LoadPicture(c.path));
        const std::string said = testing::internal::GetCapturedStderr();
        // Equal first and last positions mean at most one mention, but they are also equal when
        // there is none; the next check rules that out.
        EXPECT_EQ(said.find(c.path), said.rfind(c.path)) << said;  // once only
        EXPECT_NE(said.find(c.path), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_EQ(os.SurfaceImage(Surface::PicBack).size(), QSize(40, 30));
        EXPECT_EQ(Pixel(Surface::PicBack, 0, 0), qRgb(255, 0, 0));
    }
}

TEST_F(PictureTest, PictureOfExactlyTheCapLoads) {
    // The cap is inclusive: this size loads, and the case with one byte more in the test above is
    // refused.
    ASSERT_TRUE(os.LoadPicture(files.Padded("full.gif", kBlueGif, sizeof kBlueGif, platform::kMaxPictureBytes)));
    EXPECT_EQ(os.SurfaceImage(Surface::PicBack).size(), QSize(3, 2));
}

TEST_F(PictureTest, GamePicturesLoadWhenPresent) {
    const QDir pictures(QStringLiteral(ZENTROVA_DATA_DIR "/pic"));
    const QStringList names = pictures.entryList({QStringLiteral("*.gif"), QStringLiteral("*.GIF")}, QDir::Files);
    // The pictures are not needed to build or run the tests, so an empty folder skips this one
    // instead of failing it.
    if (names.isEmpty()) GTEST_SKIP() << "no pictures in " << ZENTROVA_DATA_DIR "/pic yet";
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(os.LoadPicture(pictures.filePath(name).toStdString()));
        EXPECT_FALSE(os.SurfaceImage(Surface::PicBack).isNull());
    }
}

}  // namespace
