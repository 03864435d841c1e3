// Pictures whose headers claim more pixels than the game ever shows are refused before
// Qt decodes a byte of them: no memory taken, no line of Qt's own, and the game's one
// line as for a missing picture.
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "FileFixtures.h"
#include "HostileFileBytes.h"
#include "platform/PictureHeader.h"
#include "platform/qt/ImageFile.h"
#include "platform/qt/QtPlatform.h"

namespace {

using hostile::Gif;

// Checks the size limit on pictures at three levels: PictureFitsCap on raw bytes, ReadImageFile on
// the game's own files, and QtPlatform::LoadPicture on files that claim huge sizes. The bytes come
// from Gif and from this Png, which stops after the 13 bytes of IHDR data, without checksum or
// image data, so a PNG has to be judged by its header alone. The tests share no state; the last
// one writes its files to a folder of its own.
std::string Png(unsigned width, unsigned height) {
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (unsigned side : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<char>(side >> shift));
    return png + std::string("\x08\x06\x00\x00\x00", 5);
}

TEST(PictureHeaderTest, SizesAreCheckedOnTheScreenAndEveryImage) {
    const unsigned cap = 1024;  // the figure the README gives
    // The cap itself still fits, and an image's offset counts: 1015 + 10 = 1025 is one too many.
    // In these GIFs the image begins at byte 19, so a cut at 25 falls inside its ten-byte
    // descriptor. A PNG cut at 20 has its width but no height. "\x03" and "abc" are separate
    // literals because a hex escape would otherwise swallow the letters.
    const struct {
        const char* name;
        std::string bytes;
        bool fits;
    } cases[] = {
        {"the largest picture at 2x", Gif(920, 500, 920, 500), true},
        {"exactly the cap", Gif(cap, cap, cap, cap), true},
        {"an image behind an extension", Gif(40, 30, 40, 30, 0, 0, true), true},
        {"the bomb: 8192 x 4095 in a few bytes", Gif(8192, 4095, 8192, 4095), false},
        {"one column too wide", Gif(cap + 1, 1, 1, 1), false},
        {"one row too tall", Gif(1, cap + 1, 1, 1), false},
        {"a small screen with a huge image", Gif(10, 10, 8192, 4095), false},
        {"an image placed beyond the cap", Gif(10, 10, 10, 10, cap - 9, 0), false},
        {"an image placed beyond the cap below", Gif(10, 10, 10, 10, 0, cap - 9), false},
        {"a header cut short", Gif(10, 10, 10, 10).substr(0, 12), false},
        {"cut inside the image descriptor", Gif(10, 10, 10, 10).substr(0, 25), false},
        {"no image at all", Gif(10, 10, 10, 10).substr(0, 19) + ";", false},
        {"image data with no end at the end of the file", Gif(10, 10, 10, 10).substr(0, Gif(10, 10, 10, 10).size() - 2),
         false},
        {"an extension with no end at the end of the file",
         Gif(10, 10, 10, 10).substr(0, 19) + std::string("\x21\xfe\x03" "abc", 6), false},
        {"an image after a whole one, with no end", Gif(10, 10, 10, 10).substr(0, 33) +
                                                        Gif(10, 10, 10, 10).substr(19, 13), false},
        {"a PNG icon", Png(256, 256), true},
        {"a PNG over the cap", Png(256, cap + 1), false},
        {"a PNG cut short", Png(256, 256).substr(0, 20), false},
        {"a BMP", std::string("BM\x36\x00\x00\x00", 6), false},
        {"nothing", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::PictureFitsCap(c.bytes), c.fits) << c.name;
    }
}

TEST(PictureHeaderTest, EveryPictureAndIconOfTheGameFits) {
    for (const char* folder : {"/pic", "/icon"}) {
        const QDir files(QStringLiteral(ZENTROVA_DATA_DIR) + QLatin1String(folder));
        const QStringList names = files.entryList({QStringLiteral("*.gif"), QStringLiteral("*.png")}, QDir::Files);
        // An empty or mistyped folder would otherwise pass without a single picture being checked.
        ASSERT_FALSE(names.isEmpty()) << folder;
        for (const QString& name : names) {
            QFile file(files.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_TRUE(platform::PictureFitsCap(file.readAll().toStdString())) << name.toStdString();
            // And decodes to what Qt's own reader makes of it.
            const QImage read = platform::ReadImageFile(files.filePath(name).toStdString(), platform::kMaxPictureBytes);
            const QImage qt(files.filePath(name));
            // Needed before the comparison: two null images compare equal, so a file that neither
            // reader can decode would pass.
            ASSERT_FALSE(read.isNull()) << name.toStdString();
            // Both sides are brought to one format, so that a difference in how the readers store
            // the pixels does not count as a difference in the picture.
            EXPECT_TRUE(read.convertToFormat(QImage::Format_ARGB32) == qt.convertToFormat(QImage::Format_ARGB32))
                << name.toStdString();
        }
    }
}

TEST(PictureHeaderTest, ABombIsAMissingPictureWithOnlyTheGamesLine) {
    FileFixtures files;
    // At four bytes a pixel the first would take 8192 * 4095 * 4 = 134,184,960 bytes, just under
    // 128 MiB. The last has a harmless 10 x 10 screen, so its height shows only in the image
    // descriptor.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"bomb.gif", Gif(8192, 4095, 8192, 4095)},
        {"wide.gif", Gif(16384, 16384, 16384, 16384)},  // where Qt's own limit speaks up
        {"tall.gif", Gif(10, 10, 10, 60000)},
    };
    // Made before any capture starts, so nothing it might print while starting up is counted
    // against a picture.
    platform::QtPlatform os;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = files.Write(c.name, c.bytes.data(), static_cast<qint64>(c.bytes.size()));
        testing::internal::CaptureStderr();
        // Both calls share one capture that must hold a single line, so the reader and the
        // platform may not each report the same file.
        EXPECT_TRUE(platform::ReadImageFile(path, platform::kMaxPictureBytes).isNull());
        EXPECT_FALSE(os.LoadPicture(path));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said, "zentrova: cannot read picture file: " + path + "\n");
    }
}

}  // namespace
