// Every text the scripted run of the recorded timeline shows, drawn once more at device
// pixel ratios 1.25, 1.5, 2 and 3 on its own, with the surfaces' clip and without it.
// Inside the device pixels that the text's ink at ratio 1 touches (within its own
// line) the clip takes no ink away: no pixel there is lighter than without the clip
// (a clip may change how Qt strokes a thin outline by a shade, never by less ink).
// Nothing is drawn outside them.
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/qt/GameFont.h"
#include "platform/qt/GameText.h"
#include "platform/qt/ImageSurfaces.h"
#include "support/GameTest.h"
#include "support/ScriptedRun.h"

namespace {

using platform::ImageSurfaces;
using platform::Surface;

const QRgb kPaper = qRgb(255, 255, 255);

struct ShownText {
    int x, y, pixelSize;
    bool bold, italic;
    platform::Colour colour;
    std::u32string text;
    auto operator<=>(const ShownText&) const = default;
};

// Every distinct text on the canvas at any repaint of the scripted run.
class TextClipTest : public fake::GameTest {
protected:
    std::set<ShownText> TextsOfTheRun() {
        std::set<ShownText> texts;
        os.onRepaint = [&texts](const fake::FakePlatform& platform) {
            for (const fake::DrawOp& op : platform.canvas().Texts())
                texts.insert({op.x1, op.y1, op.font.pixelSize, op.font.bold, op.font.italic, op.colour, op.text});
        };
        fake::ScriptedRun run;
        EXPECT_EQ(run.Play(os), 0);
        return texts;
    }
};

// How far a pixel is from the paper, over its three channels.
int Ink(QRgb pixel) { return 3 * 255 - qRed(pixel) - qGreen(pixel) - qBlue(pixel); }

QRect Changed(const QImage& image) {
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != kPaper) area |= QRect(x, y, 1, 1);
    return area;
}

// The device pixels a logical box touches, and those whose centre it holds.
QRect Touched(const QRect& logical, double ratio) {
    const int left = static_cast<int>(std::floor(logical.left() * ratio));
    const int top = static_cast<int>(std::floor(logical.top() * ratio));
    return QRect(left, top, static_cast<int>(std::ceil((logical.right() + 1) * ratio)) - left,
                 static_cast<int>(std::ceil((logical.bottom() + 1) * ratio)) - top);
}
QRect Centred(const QRect& logical, double ratio) {
    const auto edge = [ratio](int v) { return static_cast<int>(std::floor(v * ratio + 0.5)); };
    return QRect(QPoint(edge(logical.left()), edge(logical.top())),
                 QPoint(edge(logical.right() + 1) - 1, edge(logical.bottom() + 1) - 1));
}

TEST_F(TextClipTest, TheClipKeepsEveryBitOfInkInsideTheInkAtRatioOne) {
    const std::set<ShownText> texts = TextsOfTheRun();
    ASSERT_GT(texts.size(), 100u);
    for (const double ratio : {1.25, 1.5, 2.0, 3.0}) {
        long lost = 0, outside = 0;
        std::ostringstream first;
        for (const ShownText& text : texts) {
            const platform::Font font{text.pixelSize, text.bold, text.italic};
            ImageSurfaces single;
            single.DrawText(Surface::Canvas, text.x, text.y, text.text, font, text.colour);
            const QRect inkAtOne = Changed(single.Image(Surface::Canvas));
            if (!inkAtOne.isValid()) continue;
            // The text's line: its advance and a line's height from where it is drawn.
            const QFont face = platform::GameFont(text.pixelSize, text.bold, text.italic);
            const QFontMetrics metrics(face);
            const QString line = QString::fromStdU32String(text.text);
            const QRect cell = QRect(text.x, text.y, metrics.horizontalAdvance(line) + metrics.height(), metrics.height())
                                   .intersected(QRect(0, 0, 464, 250));
            const QRect box = Touched(inkAtOne, ratio).intersected(Centred(cell, ratio));

            ImageSurfaces clipped(ratio);
            clipped.DrawText(Surface::Canvas, text.x, text.y, text.text, font, text.colour);
            QImage whole = ImageSurfaces(ratio).Image(Surface::Canvas);
            {
                QPainter painter(&whole);
                painter.setPen(platform::ToQColor(text.colour));
                platform::DrawGameText(painter, QPointF(text.x, text.y + metrics.ascent()), line, face);
            }
            const QImage& drawn = clipped.Image(Surface::Canvas);
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x) {
                    if (box.contains(x, y)) {
                        if (Ink(drawn.pixel(x, y)) >= Ink(whole.pixel(x, y))) continue;
                        if (lost++ == 0)
                            first << line.toStdString() << " at " << text.x << ',' << text.y << ": device " << x << ','
                                  << y << " inside " << box.x() << ',' << box.y() << ' ' << box.width() << 'x'
                                  << box.height() << ", " << std::hex << drawn.pixel(x, y) << " against "
                                  << whole.pixel(x, y) << std::dec;
                    } else {
                        outside += drawn.pixel(x, y) != kPaper;
                    }
                }
        }
        EXPECT_EQ(lost, 0) << "at ratio " << ratio << ", device pixels of ink lost to the clip; the first: "
                           << first.str();
        EXPECT_EQ(outside, 0) << "at ratio " << ratio << ", device pixels drawn outside the ink at ratio 1";
    }
}

}  // namespace
