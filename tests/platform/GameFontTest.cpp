// The game's face: found, truly used, half-width ASCII and full-width kana and
// symbols, with every symbol the quizzes draw.
#include <QFontInfo>
#include <QFontMetrics>
#include <QRawFont>

#include <gtest/gtest.h>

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

}  // namespace
