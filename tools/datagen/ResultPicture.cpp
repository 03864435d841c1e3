// The result band: a heading tab and four labelled white fields. The game prints
// its figures at (110, 50), (360, 50), (110, 100) and (360, 100) in 24 px text,
// so each label ends before x 110 or x 360 and each field starts just left of it.
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include "Pictures.h"
#include "Style.h"

namespace datagen {
namespace {

using namespace style;

constexpr int kWidth = 460;
constexpr int kHeight = 140;
constexpr int kFigureSize = 24;  // the game's 18 pt figures

// The figure position is the top left of the printed text, not its baseline; tagLeft is where the
// label's green tag begins.
struct Field {
    const char* label;
    int figureX;
    int figureY;
    int tagLeft;
};

constexpr Field kFields[] = {
    {"正解数", 110, 50, 22},
    {"残り時間", 360, 50, 250},
    {"得点", 110, 100, 22},
    {"評価", 360, 100, 250},
};

// The ramps supply the blends that antialiasing makes where two colours meet. Both ends of each
// ramp are already in the list above, so a ramp adds at most six new colours and the palette stays
// within 7 + 8 * 6 = 55 entries.
Palette MakePalette() {
    Palette p;
    for (QRgb c : {kWindow, kInk, kDeepGreen, kLeafGreen, kWhite, kCream, kGold}) p.Add(c);
    const std::pair<QRgb, QRgb> edges[] = {
        {kDeepGreen, kWindow}, {kDeepGreen, kCream}, {kDeepGreen, kWhite}, {kLeafGreen, kWhite},
        {kLeafGreen, kCream},  {kGold, kCream},      {kGold, kDeepGreen},  {kLeafGreen, kDeepGreen},
    };
    for (const auto& [a, b] : edges) p.AddRamp(a, b, 8);
    return p;
}

// The text is drawn as a filled path, so the caller must set the brush to the text colour and
// switch the pen off first. The box only centres it horizontally; the height comes from the
// baseline.
void DrawTextCentred(QPainter& p, const QString& text, const QFont& font, const QRectF& box, double baseline) {
    QPainterPath path;
    path.addText(0, 0, font, text);
    const double x = box.center().x() - QFontMetricsF(font).horizontalAdvance(text) / 2;
    p.drawPath(path.translated(x, baseline));
}

void DrawHeading(QPainter& p) {
    // The tab spans x 160 to 300, so the gold rules on either side stop at 152 and start again at
    // 308.
    const QRectF tab(kWidth / 2.0 - 70, 8, 140, 30);
    p.setPen(QPen(QColor::fromRgb(kGold), 2));
    p.drawLine(QPointF(24, tab.center().y()), QPointF(tab.left() - 8, tab.center().y()));
    p.drawLine(QPointF(tab.right() + 8, tab.center().y()), QPointF(kWidth - 24, tab.center().y()));
    p.setBrush(QColor::fromRgb(kDeepGreen));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(tab, 15, 15);
    p.setBrush(QColor::fromRgb(kWhite));
    QFont font = GameFont(20);
    // Set before the call below, so that the measured width and the drawn path both include the
    // spacing.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    DrawTextCentred(p, QStringLiteral("結果発表"), font, tab, tab.top() + 22);
}

// For the first field the tag covers x 22 to 104 and the box x 106 to 194, both from y 46 to 78.
void DrawField(QPainter& p, const Field& field) {
    // The ascent is taken at the figures' size, not the label's, to turn the top of the figure
    // into its baseline; the label then sits one unit above that line.
    const double ascent = QFontMetricsF(GameFont(kFigureSize)).ascent();
    const double baseline = field.figureY + ascent;
    const QRectF tag(field.tagLeft, field.figureY - 4, field.figureX - 6 - field.tagLeft, 32);
    const QRectF box(field.figureX - 4, field.figureY - 4, 88, 32);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgb(kDeepGreen));
    p.drawRoundedRect(tag, 6, 6);
    p.setBrush(QColor::fromRgb(kWhite));
    DrawTextCentred(p, QString::fromUtf8(field.label), GameFont(20), tag, baseline - 1);

    // The pen has to come back for the outline, as the tag and its label were drawn without one.
    p.setPen(QPen(QColor::fromRgb(kLeafGreen), 2));
    p.setBrush(QColor::fromRgb(kWhite));
    p.drawRoundedRect(box, 5, 5);
}

void Paint(QPainter& p) {
    DrawCreamPanel(p, kWidth, kHeight, 10);
    DrawHeading(p);
    for (const Field& field : kFields) DrawField(p, field);
}

}  // namespace

Picture ResultPicture() { return {"pic/result.gif", kWidth, kHeight, MakePalette(), Paint}; }

}  // namespace datagen
