// The game's face: found, truly used, half-width ASCII and full-width kana and
// symbols, with every symbol the quizzes draw; and what happens when it is missing.
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QRawFont>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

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

TEST(GameFontTest, InstalledFacesComeFirstWithoutAWord) {
    const struct {
        QStringList installed;
        const char* family;
    } cases[] = {
        {{"DejaVu Sans", "IPAGothic", "Noto Sans Mono CJK JP"}, "IPAGothic"},
        {{"Noto Sans Mono CJK JP", "DejaVu Sans"}, "Noto Sans Mono CJK JP"},
    };
    FileFixtures files;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        testing::internal::CaptureStderr();
        EXPECT_EQ(platform::FindGameFontFamily(c.installed, files.Path("no-such-font.ttf")), QLatin1String(c.family));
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
        EXPECT_EQ(platform::FindGameFontFamily({"DejaVu Sans"}, path), QStringLiteral("IPAGothic"));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
}

// With no Japanese face installed and no usable font file, one line says what is
// wrong and the lookup still names IPAGothic, so the game goes on.
TEST(GameFontTest, NoUsableFontSaysWhyInOneLine) {
    FileFixtures files;
    const char garbage[] = "not a font at all";
    const struct {
        const char* name;
        std::string path;
        std::string said;  // what the one line must contain
    } cases[] = {
        {"missing", files.Path("ipag.ttf"),
         "the Japanese font IPAGothic is not installed (Debian package fonts-ipafont-gothic)"},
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
        EXPECT_EQ(platform::FindGameFontFamily({"DejaVu Sans"}, c.path), QStringLiteral("IPAGothic"));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find("zentrova: " + c.said), std::string::npos) << said;
        if (c.said.starts_with("cannot")) {
            EXPECT_NE(said.find(c.path), std::string::npos) << said;
        }
    }
}

}  // namespace
