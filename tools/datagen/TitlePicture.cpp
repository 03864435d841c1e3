// The title screen: "Zentrova" in outlined green lettering over a mint panel with
// faint rings, a ribbon with the subtitle 脳力測定 and a few quiz marks.
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "Pictures.h"
#include "Style.h"

namespace datagen {
namespace {

using namespace style;

constexpr int kWidth = 460;
constexpr int kHeight = 250;
constexpr QRgb kGroundTop = 0xFFF3FFEE;
constexpr QRgb kGroundBottom = 0xFFCDF4CF;
constexpr QRgb kRing = 0xFFD2EED3;
constexpr QRgb kShadow = 0xFF9CCFAA;
constexpr QRgb kLetterTop = 0xFF2E8A5E;
constexpr QRgb kLetterBottom = 0xFF155238;

Palette MakePalette() {
    Palette p;
    // The ramp counts and single colours ask for 40 + 24 + 10 + 22 * 6 = 206 entries, and a GIF
    // colour table holds at most 256, so there is limited room for more.
    p.AddRamp(kGroundTop, kGroundBottom, 40);
    p.AddRamp(kLetterTop, kLetterBottom, 24);
    for (QRgb c : {kWindow, kInk, kDeepGreen, kLeafGreen, kWhite, kGold, kCoral, kRing, kShadow, kCream}) p.Add(c);
    // Antialiased edges between the colours that meet.
    const std::pair<QRgb, QRgb> edges[] = {
        {kInk, kWhite},          {kWhite, kLetterTop},     {kWhite, kLetterBottom}, {kInk, kGroundTop},
        {kInk, kGroundBottom},   {kInk, kShadow},          {kShadow, kGroundTop},   {kShadow, kGroundBottom},
        {kDeepGreen, kWindow},   {kDeepGreen, kGroundTop}, {kDeepGreen, kGroundBottom}, {kGold, kGroundTop},
        {kGold, kGroundBottom},  {kGold, kDeepGreen},      {kWhite, kDeepGreen},    {kCoral, kGroundTop},
        {kCoral, kGroundBottom}, {kLeafGreen, kGroundTop}, {kLeafGreen, kGroundBottom}, {kRing, kGroundTop},
        {kRing, kGroundBottom},  {kCream, kDeepGreen},
    };
    for (const auto& [a, b] : edges) p.AddRamp(a, b, 6);
    return p;
}

// Lays the text out from x = 0, then shifts it so that the middle of its outline's bounding box
// falls on centreX. Centring on the visible shape keeps side bearings and trailing letter spacing
// from pushing it off centre. The baseline is left as given.
QPainterPath CentredText(const QString& text, const QFont& font, double centreX, double baseline,
                         double letterSpacing = 0) {
    QFont spaced = font;
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    QPainterPath path;
    path.addText(0, baseline, spaced, text);
    const QRectF box = path.boundingRect();
    return path.translated(centreX - box.center().x(), 0);
}

void DrawPanel(QPainter& p) {
    p.fillRect(0, 0, kWidth, kHeight, QColor::fromRgb(kWindow));
    QLinearGradient ground(0, 0, 0, kHeight);
    ground.setColorAt(0, QColor::fromRgb(kGroundTop));
    ground.setColorAt(1, QColor::fromRgb(kGroundBottom));
    // An inset of half the pen's width keeps the 3-pixel border within the picture.
    const QRectF panel(1.5, 1.5, kWidth - 3, kHeight - 3);
    p.setPen(QPen(QColor::fromRgb(kDeepGreen), 3));
    p.setBrush(ground);
    p.drawRoundedRect(panel, 14, 14);

    // Rings spreading from behind the name: the "brain waves" of the title.
    p.save();
    // Stops the wide rings from painting over the border; the restore below lifts the clip again
    // before the gold frame is drawn.
    p.setClipRect(QRectF(6, 6, kWidth - 12, kHeight - 12));
    p.setBrush(Qt::NoBrush);
    for (int r = 40; r < 300; r += 26) {
        // Radii go 40, 66, 92 and so on, so the remainder is 40 for every second ring, which gets
        // the thicker line.
        p.setPen(QPen(QColor::fromRgb(kRing), r % 52 == 40 ? 3 : 1.5));
        p.drawEllipse(QPointF(kWidth / 2.0, 104), r * 1.6, r);
    }
    p.restore();

    p.setPen(QPen(QColor::fromRgb(kGold), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(7, 7, kWidth - 14, kHeight - 14), 10, 10);
}

// Small quiz marks in two corners: a circle, a triangle, a square and a cross.
void DrawMarks(QPainter& p) {
    p.setBrush(Qt::NoBrush);
    // Changes the pen only; the empty brush set above holds for all four marks.
    auto pen = [&](QRgb c) { p.setPen(QPen(QColor::fromRgb(c), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)); };
    pen(kCoral);
    p.drawEllipse(QPointF(38, 38), 13, 13);
    pen(kGold);
    p.drawPolygon(QPolygonF({QPointF(74, 26), QPointF(88, 50), QPointF(60, 50)}));
    pen(kLeafGreen);
    // Measured from the right and bottom edges: the square spans x 366 to 388 and the cross below
    // x 408 to 430, both over y 200 to 222.
    p.drawRect(QRectF(kWidth - 94, kHeight - 50, 22, 22));
    pen(kCoral);
    p.drawLine(QPointF(kWidth - 52, kHeight - 50), QPointF(kWidth - 30, kHeight - 28));
    p.drawLine(QPointF(kWidth - 30, kHeight - 50), QPointF(kWidth - 52, kHeight - 28));
}

// A four-pointed spark, as on the window icon.
void DrawSpark(QPainter& p, QPointF c, double outer, QRgb colour) {
    // The waist points between the tips lie this far from the centre on both axes, 4.32 for an
    // outer radius of 16. A smaller factor makes the spark thinner.
    const double inner = outer * 0.27;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgb(colour));
    p.drawPolygon(QPolygonF({QPointF(c.x(), c.y() - outer), QPointF(c.x() + inner, c.y() - inner),
                             QPointF(c.x() + outer, c.y()), QPointF(c.x() + inner, c.y() + inner),
                             QPointF(c.x(), c.y() + outer), QPointF(c.x() - inner, c.y() + inner),
                             QPointF(c.x() - outer, c.y()), QPointF(c.x() - inner, c.y() - inner)}));
}

// Paints one outline several times, widest layer first. Strokes are centred on the outline, so the
// ink reaches 6 pixels outwards and the white 3.5, leaving a 2.5-pixel dark rim. The gradient fill
// comes last because it has to cover the inner halves of both strokes.
void DrawName(QPainter& p) {
    const QPainterPath name = CentredText(QStringLiteral("Zentrova"), GameFont(88, true), kWidth / 2.0, 132, 2);
    p.setBrush(QColor::fromRgb(kShadow));
    // Brush and pen share a colour, so the shadow is a solid silhouette as wide as the inked
    // letters.
    p.setPen(QPen(QColor::fromRgb(kShadow), 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(name.translated(4, 5));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor::fromRgb(kInk), 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(name);
    p.setPen(QPen(QColor::fromRgb(kWhite), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(name);
    // The gradient ends at y = 132, the baseline of the name.
    QLinearGradient fill(0, 70, 0, 132);
    fill.setColorAt(0, QColor::fromRgb(kLetterTop));
    fill.setColorAt(1, QColor::fromRgb(kLetterBottom));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(name);
}

void DrawSubtitle(QPainter& p) {
    const QRectF ribbon(kWidth / 2.0 - 96, 158, 192, 38);
    p.setPen(QPen(QColor::fromRgb(kGold), 2));
    // The two rules stop 8 pixels short of the ribbon, running from x 70 to 126 and from 334 to
    // 390.
    p.drawLine(QPointF(70, ribbon.center().y()), QPointF(ribbon.left() - 8, ribbon.center().y()));
    p.drawLine(QPointF(ribbon.right() + 8, ribbon.center().y()), QPointF(kWidth - 70, ribbon.center().y()));
    p.setBrush(QColor::fromRgb(kDeepGreen));
    // The gold pen is still set and edges the ribbon; a radius of 19, half its height, makes the
    // ends fully round.
    p.drawRoundedRect(ribbon, 19, 19);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgb(kWhite));
    p.drawPath(CentredText(QStringLiteral("脳力測定"), GameFont(26), kWidth / 2.0, ribbon.top() + 29, 6));
    p.setBrush(QColor::fromRgb(kDeepGreen));
    p.drawPath(CentredText(QStringLiteral("ひらめき・計算・記憶"), GameFont(16), kWidth / 2.0, 224, 2));
}

// Later calls paint over earlier ones, and the panel fills the whole picture, so it has to come
// first.
void Paint(QPainter& p) {
    DrawPanel(p);
    DrawMarks(p);
    DrawName(p);
    DrawSpark(p, QPointF(418, 46), 16, kGold);
    DrawSpark(p, QPointF(396, 30), 7, kCoral);
    DrawSubtitle(p);
}

}  // namespace

// The palette is built here, but Paint is only handed over, so a missing font throws when the
// picture is painted.
Picture TitlePicture() { return {"pic/title.gif", kWidth, kHeight, MakePalette(), Paint}; }

}  // namespace datagen
