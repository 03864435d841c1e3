// The window icons: one PNG per size, transparent round the tile, and the SVG.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QXmlStreamReader>

#include <string>

#include "Pictures.h"

namespace {

// ZENTROVA_DATA_DIR has to be a string literal, because it is joined to "/icon/" at compile time.
// The tests read the icons stored there and do not draw new ones.
const QString kIcons = QStringLiteral(ZENTROVA_DATA_DIR "/icon/");

TEST(Icons, EachSizeIsSquareWithTransparentCornersAndAnOpaqueTile) {
    for (int size : {16, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const QImage icon(kIcons + QStringLiteral("zentrova-%1.png").arg(size));
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(icon.size(), QSize(size, size));
        EXPECT_TRUE(icon.hasAlphaChannel());
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(icon.pixel(size - 1, size - 1)), 0);
        EXPECT_EQ(qAlpha(icon.pixel(size / 2, size / 2)), 255);
        // The inset grows with the icon: at size 16 this is row 14, one above the bottom row, and
        // at 256 it is row 239.
        EXPECT_EQ(qAlpha(icon.pixel(size / 2, size - 1 - size / 16)), 255);  // inside the tile's edge
    }
}

TEST(Icons, SvgIsWellFormedAndDrawsTheTileLetterAndSpark) {
    QFile file(kIcons + QStringLiteral("zentrova.svg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    int rects = 0;
    int polygons = 0;
    QString viewBox;
    // A parse error also makes atEnd() true, so malformed XML ends the loop early; hasError()
    // below tells that apart from a normal end.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("svg")) viewBox = xml.attributes().value("viewBox").toString();
        if (xml.name() == QLatin1String("rect")) ++rects;
        if (xml.name() == QLatin1String("polygon")) ++polygons;
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(viewBox, QStringLiteral("0 0 256 256"));
    // Elements are counted at any depth, so wrapping the shapes in a group keeps these totals,
    // while adding another rect or polygon breaks them.
    EXPECT_EQ(rects, 1);
    EXPECT_EQ(polygons, 2);
}

}  // namespace
