// The game's face: found, truly used, half-width ASCII and full-width kana and
// symbols, with every symbol the quizzes draw; and what happens when it is missing.
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QRawFont>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <future>
#include <string>
#include <thread>

#include "FileFixtures.h"
#include "platform/qt/GameFont.h"

namespace {

TEST(GameFontTest, JapaneseFaceIsFoundAndUsed) {
    const QString family = platform::GameFontFamily();
    EXPECT_TRUE(family == QStringLiteral("IPAGothic") || family == QStringLiteral("Noto Sans Mono CJK JP"))
        << family.toStdString();
    const QFont font = platform::GameFont(24, true, true);
    EXPECT_EQ(QFontInfo(font).family(), family);  // not silently replaced by another face
    EXPECT_EQ(font.pixelSize(), 24);
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(font.italic());
}

TEST(GameFontTest, HalfAndFullWidthsAreExact) {
    for (int px : {16, 24, 48}) {
        for (bool bold : {false, true}) {
            SCOPED_TRACE(testing::Message() << px << " px" << (bold ? " bold" : ""));
            const QFontMetrics metrics(platform::GameFont(px, bold));
            for (const char* ascii : {"A", "i", "W", "0", " ", "%"}) {
                EXPECT_EQ(metrics.horizontalAdvance(QLatin1String(ascii)), px / 2) << ascii;
            }
            for (const char16_t* wide : {u"あ", u"漢", u"Ａ", u"○", u"＃", u"①", u"　"}) {
                EXPECT_EQ(metrics.horizontalAdvance(QString::fromUtf16(wide)), px)
                    << QString::fromUtf16(wide).toStdString();
            }
            // Mixed text has no kerning: columns stay on the grid.
            EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("AVあ1○")), 3 * (px / 2) + 2 * px);
        }
    }
}

TEST(GameFontTest, EverySymbolIsInTheFaceItself) {
    const QRawFont face = QRawFont::fromFont(platform::GameFont(24));
    ASSERT_TRUE(face.isValid());
    EXPECT_EQ(face.familyName(), platform::GameFontFamily());
    for (char32_t symbol : U"○◎△▽◇☆＃＄％＆①②③＜＝＞") {
        if (symbol == 0) continue;
        EXPECT_TRUE(face.supportsCharacter(symbol)) << "U+" << std::hex << static_cast<unsigned>(symbol);
    }
}

// IPAGothic when fontconfig lists its file, else Noto Sans Mono CJK JP when installed
// (its file is not even looked at), without a word.
TEST(GameFontTest, InstalledFacesComeFirstWithoutAWord) {
    FileFixtures files;
    const struct {
        QStringList installed;
        std::string file;
        bool listed;
        const char* family;
    } cases[] = {
        {{"DejaVu Sans", "IPAGothic", "Noto Sans Mono CJK JP"}, platform::kIpaGothicFile, true, "IPAGothic"},
        {{"Noto Sans Mono CJK JP", "DejaVu Sans"}, files.Path("no-such-font.ttf"), false, "Noto Sans Mono CJK JP"},
        {{"Noto Sans Mono CJK JP"}, files.Fifo("pipe.ttf"), false, "Noto Sans Mono CJK JP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        testing::internal::CaptureStderr();
        EXPECT_EQ(platform::FindGameFontFamily(c.installed, c.file, c.listed), QLatin1String(c.family));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
}

// IPAGothic's file (fonts-ipafont-gothic is installed with the other dependencies),
// padded with zeros to a given size: still a font that loads.
std::string PaddedIpaGothic(FileFixtures& files, const char* name, std::uintmax_t size) {
    QFile font(QLatin1String(platform::kIpaGothicFile));
    EXPECT_TRUE(font.open(QIODevice::ReadOnly));
    const QByteArray bytes = font.readAll();
    return files.Padded(name, bytes.constData(), bytes.size(), size);
}

TEST(GameFontTest, TheFontFileIsTakenWhenNoFaceIsInstalled) {
    FileFixtures files;
    for (const std::string& path :
         {std::string(platform::kIpaGothicFile), PaddedIpaGothic(files, "full.ttf", platform::kMaxFontFileBytes)}) {
        SCOPED_TRACE(path);
        testing::internal::CaptureStderr();
        EXPECT_EQ(platform::FindGameFontFamily({"DejaVu Sans"}, path, false), QStringLiteral("IPAGothic"));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
}

// With no usable font file, listed by fontconfig or not, one line says what is wrong
// and the lookup still names IPAGothic, so the game goes on.
TEST(GameFontTest, NoUsableFontSaysWhyInOneLine) {
    FileFixtures files;
    const char garbage[] = "not a font at all";
    const struct {
        const char* name;
        std::string path;
        std::string said;  // what the one line must contain
        bool listed = false;
    } cases[] = {
        {"missing", files.Path("ipag.ttf"),
         "the Japanese font IPAGothic is not installed (Debian package fonts-ipafont-gothic)"},
        {"listed but vanished", files.Path("vanished.ttf"), "cannot read font file: ", true},
        {"listed but a FIFO", files.Fifo("listed-pipe.ttf"), "cannot read font file: ", true},
        {"listed but garbage", files.Write("listed-garbage.ttf", garbage, sizeof garbage), "cannot read font file: ",
         true},
        {"garbage", files.Write("garbage.ttf", garbage, sizeof garbage), "cannot read font file: "},
        {"a folder", files.Folder(), "cannot read font file: "},
        {"a FIFO with no writer", files.Fifo("pipe.ttf"), "cannot read font file: "},
        {"a link to /dev/zero", files.Link("zero.ttf", "/dev/zero"), "cannot read font file: "},
        {"a font over the cap", PaddedIpaGothic(files, "huge.ttf", platform::kMaxFontFileBytes + 1),
         "cannot read font file: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        EXPECT_EQ(platform::FindGameFontFamily({"DejaVu Sans", "IPAGothic"}, c.path, c.listed), QStringLiteral("IPAGothic"));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find("zentrova: " + c.said), std::string::npos) << said;
        if (c.said.starts_with("cannot")) {
            EXPECT_NE(said.find(c.path), std::string::npos) << said;
        }
    }
}

// The face is drawn from the bytes read at the lookup: once loaded, its file may turn
// into a FIFO with no writer, and a paint at a size never drawn before (which makes
// Qt set up the face anew) still ends. Painting a QImage is allowed off the GUI
// thread, so the paint runs on one of its own, and a blocked one is let go by
// opening the FIFO for writing, which ends its reader's wait, and removing it.
TEST(GameFontTest, APaintNeverOpensTheFontFileAgain) {
    FileFixtures files;
    const std::string copy = files.Path("ipag.ttf");
    std::filesystem::copy_file(platform::kIpaGothicFile, copy);
    ASSERT_EQ(platform::FindGameFontFamily({"IPAGothic"}, copy, true), QStringLiteral("IPAGothic"));
    ASSERT_EQ(::unlink(copy.c_str()), 0);
    files.Fifo("ipag.ttf");

    std::promise<void> painted;
    std::thread paint([&] {
        QImage image(200, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        for (int px : {37, 41}) {
            painter.setFont(platform::GameFont(px, px == 41));
            painter.drawText(2, 50, QStringLiteral("脳力あ○"));
        }
        painted.set_value();
    });
    const bool ended = painted.get_future().wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    EXPECT_TRUE(ended) << "the paint is waiting on the font file";
    if (!ended) {  // let it go: its open() ends, and any later one finds no file
        const int writer = ::open(copy.c_str(), O_WRONLY | O_NONBLOCK);
        ::unlink(copy.c_str());
        if (writer >= 0) ::close(writer);
    }
    paint.join();
}

}  // namespace
