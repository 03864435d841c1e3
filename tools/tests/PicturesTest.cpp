// The committed pictures: their sizes, their exact palettes, and light grounds
// where the game writes its text.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cstdlib>
#include <string>
#include <vector>

#include "GifWriter.h"
#include "Palette.h"
#include "Pictures.h"

namespace {

using datagen::Palette;

const std::string kData = ZENTROVA_DATA_DIR;

QImage Load(const std::string& path) { return QImage(QString::fromStdString(kData + "/" + path)); }

int Lightness(QRgb c) { return (299 * qRed(c) + 587 * qGreen(c) + 114 * qBlue(c)) / 1000; }

// Every picture file the tool makes: each picture at each scale.
struct File {
    std::string path;
    int scale;
    datagen::Picture picture;
};

std::vector<File> AllFiles() {
    std::vector<File> files;
    for (const auto& picture : datagen::AllPictures())
        for (int scale : datagen::kPictureScales) files.push_back({datagen::ScaledPath(picture.path, scale), scale, picture});
    return files;
}

TEST(Pictures, LoadAtTheirSizesUsingOnlyTheirOwnPalette) {
    const std::vector<File> files = AllFiles();
    ASSERT_EQ(files.size(), 6u);
    for (const File& file : files) {
        SCOPED_TRACE(file.path);
        const QImage image = Load(file.path);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(file.picture.width, file.picture.height) * file.scale);
        int strays = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (!file.picture.palette.Contains(image.pixel(x, y))) ++strays;
        EXPECT_EQ(strays, 0);
    }
}

// Outside the rounded corners every picture shows the window's own green, to the bit.
TEST(Pictures, CornersAreTheWindowGreenExactly) {
    for (const File& file : AllFiles()) {
        SCOPED_TRACE(file.path);
        const QImage image = Load(file.path);
        ASSERT_FALSE(image.isNull());
        for (QPoint corner : {QPoint(0, 0), QPoint(image.width() - 1, 0), QPoint(0, image.height() - 1),
                              QPoint(image.width() - 1, image.height() - 1)})
            EXPECT_EQ(image.pixel(corner) & 0xFFFFFF, 0xC0FFC0u) << corner.x() << ',' << corner.y();
    }
}

// The 2x file is the same drawing with finer edges: averaged down to 1x it is
// within a few levels of the 1x file everywhere but along edges.
TEST(Pictures, DoubleSizeIsTheSameDrawing) {
    for (const auto& picture : datagen::AllPictures()) {
        SCOPED_TRACE(picture.path);
        const QImage single = Load(picture.path).convertToFormat(QImage::Format_RGB32);
        const QImage twice = Load(datagen::ScaledPath(picture.path, 2)).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(twice.size(), single.size() * 2);
        int far = 0;
        for (int y = 0; y < single.height(); ++y)
            for (int x = 0; x < single.width(); ++x) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) sum += Lightness(twice.pixel(2 * x + dx, 2 * y + dy));
                if (std::abs(sum / 4 - Lightness(single.pixel(x, y))) > 48) ++far;
            }
        EXPECT_LT(far, single.width() * single.height() / 50);
    }
}

TEST(Pictures, ScaledPathsAreTheNamesTheGameLooksFor) {
    EXPECT_EQ(datagen::ScaledPath("pic/title.gif", 1), "pic/title.gif");
    EXPECT_EQ(datagen::ScaledPath("pic/title.gif", 2), "pic/title@2x.gif");
    EXPECT_EQ(datagen::ScaledPath("pic/a.b/frame.gif", 2), "pic/a.b/frame@2x.gif");
}

// The box a run of the game's text covers must be light all over.
void ExpectLight(const QImage& image, QRect box) {
    ASSERT_TRUE(image.rect().contains(box));
    int darkest = 255;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) darkest = std::min(darkest, Lightness(image.pixel(x, y)));
    EXPECT_GE(darkest, 215) << "box at " << box.x() << ',' << box.y();
}

TEST(Pictures, ResultFiguresSitOnLightFields) {
    const QImage image = Load("pic/result.gif");
    ASSERT_FALSE(image.isNull());
    // The widest figure of each place, 24 px high: " 10", "  7 秒", " 90 点", "SSS".
    ExpectLight(image, QRect(110, 50, 36, 24));
    ExpectLight(image, QRect(360, 50, 72, 24));
    ExpectLight(image, QRect(110, 100, 72, 24));
    ExpectLight(image, QRect(360, 100, 36, 24));
}

TEST(Pictures, FrameInsideIsLightWhereTheCommentGoes) {
    const QImage image = Load("pic/frame.gif");
    ASSERT_FALSE(image.isNull());
    // Three 16 px lines from x 10 up to 448 px long, the first at y 20 or 25.
    for (int top : {20, 25, 40, 60}) ExpectLight(image, QRect(10, top, 448, 16));
    ExpectLight(image, QRect(6, 16, 452, 64));
}

TEST(Palette, NearestKeepsExactColoursAndRampsIncludeBothEnds) {
    Palette palette;
    palette.Add(0xFF000000);
    palette.AddRamp(0xFFC0FFC0, 0xFF1E6B4A, 5);
    palette.Add(0xFFC0FFC0);  // already there: not added twice
    ASSERT_EQ(palette.Colours().size(), 6u);
    for (std::size_t i = 0; i < palette.Colours().size(); ++i)
        EXPECT_EQ(palette.Nearest(palette.Colours()[i]), i);
    EXPECT_TRUE(palette.Contains(0xFF1E6B4A));
    EXPECT_EQ(palette.Colours()[palette.Nearest(0xFFCCFFCC)], 0xFFC0FFC0u);
}

TEST(Palette, RefusesAColour257) {
    Palette palette;
    palette.AddRamp(0xFF000000, 0xFF0000FF, 256);
    EXPECT_EQ(palette.Colours().size(), 256u);
    EXPECT_THROW(palette.Add(0xFFFFFFFF), std::length_error);
}

// Encodes, decodes with Qt, and compares every pixel: giflib and Qt must keep
// the colours exactly, whatever the palette's size.
TEST(GifWriter, RoundTripsExactColours) {
    struct Case {
        int width, height, colours;
    };
    for (const Case& c : {Case{1, 1, 1}, Case{3, 2, 2}, Case{17, 5, 3}, Case{64, 4, 200}, Case{16, 16, 256}}) {
        SCOPED_TRACE(c.colours);
        Palette palette;
        palette.Add(0xFFC0FFC0);
        for (int i = 1; i < c.colours; ++i) palette.Add(qRgb(i, 255 - i, (i * 37) % 256));
        ASSERT_EQ(palette.Colours().size(), static_cast<std::size_t>(c.colours));
        datagen::IndexedImage indexed{c.width, c.height, {}};
        for (int i = 0; i < c.width * c.height; ++i) indexed.pixels.push_back(static_cast<std::uint8_t>(i % c.colours));
        const auto gif = datagen::EncodeGif(indexed, palette);
        const QImage image = QImage::fromData(gif.data(), static_cast<int>(gif.size()), "GIF");
        ASSERT_EQ(image.size(), QSize(c.width, c.height));
        for (int i = 0; i < c.width * c.height; ++i)
            ASSERT_EQ(image.pixel(i % c.width, i / c.width) & 0xFFFFFF,
                      palette.Colours()[indexed.pixels[static_cast<std::size_t>(i)]] & 0xFFFFFF)
                << "pixel " << i;
    }
}

TEST(GifWriter, MapsWithoutDithering) {
    Palette palette;
    palette.Add(0xFFC0FFC0);
    palette.Add(0xFFFFFFFF);
    QImage flat(8, 8, QImage::Format_RGB32);
    flat.fill(QColor(0xCC, 0xFF, 0xCC));  // between the two, nearer the green
    const auto indexed = datagen::MapToPalette(flat, palette);
    for (std::uint8_t index : indexed.pixels) ASSERT_EQ(index, 0);
}

}  // namespace
