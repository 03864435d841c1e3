// The window icon, drawn from one set of shapes on a 256-unit grid: the PNGs
// paint them with QPainter, the SVG writes the same numbers out as text.
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <sstream>

#include "Pictures.h"
#include "Style.h"

namespace datagen {
namespace {

using namespace style;

// IconSvg writes its width, height and viewBox as the literal 256, so this value and that text
// have to change together.
constexpr double kGrid = 256;
// The 6-unit outline is centred on the tile's edge and reaches 3 units outside it, so an inset of
// 8 keeps it 5 units clear of the image border.
constexpr double kTileInset = 8;
constexpr double kTileRadius = 52;
constexpr QRgb kTileTop = 0xFF2E8A5E;
constexpr QRgb kTileBottom = 0xFF155238;

// A bold Z with parallel diagonal edges.
constexpr QPointF kLetter[] = {
    {54, 62}, {190, 62}, {190, 98}, {106, 170}, {190, 170}, {190, 206},
    {54, 206}, {54, 170}, {138, 98}, {54, 98},
};

// A four-pointed spark at the upper right.
constexpr QPointF kSparkCentre{208, 50};
constexpr double kSparkOuter = 30;
// Measured along both axes, which puts the inner corners about 11.3 units from the centre, against
// 30 for the tips.
constexpr double kSparkInner = 8;

// Goes round clockwise from the top, taking a tip and an inner corner in turn: (208, 20), (216,
// 42), (238, 50) and so on.
QPolygonF SparkPolygon() {
    QPolygonF spark;
    const QPointF c = kSparkCentre;
    const double o = kSparkOuter;
    const double i = kSparkInner;
    spark << QPointF(c.x(), c.y() - o) << QPointF(c.x() + i, c.y() - i) << QPointF(c.x() + o, c.y())
          << QPointF(c.x() + i, c.y() + i) << QPointF(c.x(), c.y() + o) << QPointF(c.x() - i, c.y() + i)
          << QPointF(c.x() - o, c.y()) << QPointF(c.x() - i, c.y() - i);
    return spark;
}

// QColor::name() gives "#rrggbb", so alpha does not reach the SVG.
QString Hex(QRgb c) { return QColor::fromRgb(c).name(); }

}  // namespace

QImage DrawIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    // A new QImage has undefined pixels; without this fill the area outside the rounded corners
    // would hold garbage.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // From here on coordinates are grid units. At size 32 the factor is 0.125, so the outline
    // comes out 0.75 pixels wide.
    p.scale(size / kGrid, size / kGrid);

    // Runs from y 8 to y 248, the tile's own top and bottom; IconSvg writes the same two ends in
    // user space.
    QLinearGradient tile(0, kTileInset, 0, kGrid - kTileInset);
    tile.setColorAt(0, QColor::fromRgb(kTileTop));
    tile.setColorAt(1, QColor::fromRgb(kTileBottom));
    p.setPen(QPen(QColor::fromRgb(kInk), 6));
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(kTileInset, kTileInset, kGrid - 2 * kTileInset, kGrid - 2 * kTileInset), kTileRadius,
                      kTileRadius);

    // Without this the outline pen would also trace the letter and the spark, which have no stroke
    // in the SVG.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgb(kCream));
    p.drawPolygon(kLetter, static_cast<int>(std::size(kLetter)));
    p.setBrush(QColor::fromRgb(kGold));
    p.drawPolygon(SparkPolygon());
    return image;
}

std::string IconSvg() {
    std::ostringstream svg;
    const double side = kGrid - 2 * kTileInset;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n"
        << "  <defs>\n"
        << "    <linearGradient id=\"tile\" x1=\"0\" y1=\"" << kTileInset << "\" x2=\"0\" y2=\"" << kGrid - kTileInset
        << "\" gradientUnits=\"userSpaceOnUse\">\n"
        << "      <stop offset=\"0\" stop-color=\"" << Hex(kTileTop).toStdString() << "\"/>\n"
        << "      <stop offset=\"1\" stop-color=\"" << Hex(kTileBottom).toStdString() << "\"/>\n"
        << "    </linearGradient>\n"
        << "  </defs>\n"
        << "  <rect x=\"" << kTileInset << "\" y=\"" << kTileInset << "\" width=\"" << side << "\" height=\"" << side
        << "\" rx=\"" << kTileRadius << "\" fill=\"url(#tile)\" stroke=\"" << Hex(kInk).toStdString()
        << "\" stroke-width=\"6\"/>\n";
    // Generic because the letter is a plain array and the spark a QPolygonF. The separator is
    // empty before the first point only, giving "54,62 190,62".
    auto points = [&svg](const auto& polygon) {
        const char* separator = "";
        for (const QPointF& point : polygon) {
            svg << separator << point.x() << ',' << point.y();
            separator = " ";
        }
    };
    svg << "  <polygon fill=\"" << Hex(kCream).toStdString() << "\" points=\"";
    points(kLetter);
    svg << "\"/>\n  <polygon fill=\"" << Hex(kGold).toStdString() << "\" points=\"";
    points(SparkPolygon());
    svg << "\"/>\n</svg>\n";
    return svg.str();
}

}  // namespace datagen
