// The comment band's frame: a thin green border with gold rules top and bottom
// round a cream inside. The game writes up to three 16 px lines from x 10 at band
// y 20..76, as wide as 448 px, so the inside stays plain from x 2 to x 458.
#include <QPainter>
#include <QPolygonF>

#include "Pictures.h"
#include "Style.h"

namespace datagen {
namespace {

using namespace style;

constexpr int kWidth = 460;
constexpr int kHeight = 110;

Palette MakePalette() {
    Palette p;
    for (QRgb c : {kWindow, kDeepGreen, kLeafGreen, kCream, kGold}) p.Add(c);
    const std::pair<QRgb, QRgb> edges[] = {
        {kDeepGreen, kWindow}, {kDeepGreen, kCream}, {kGold, kCream}, {kLeafGreen, kCream}, {kGold, kLeafGreen},
    };
    for (const auto& [a, b] : edges) p.AddRamp(a, b, 8);
    return p;
}

void Diamond(QPainter& p, double x, double y, double r) {
    p.drawPolygon(QPolygonF({QPointF(x, y - r), QPointF(x + r, y), QPointF(x, y + r), QPointF(x - r, y)}));
}

// A gold rule with a diamond at each end and a leaf-green one in the middle.
void DrawRule(QPainter& p, double y) {
    p.setPen(QPen(QColor::fromRgb(kGold), 1.5));
    p.drawLine(QPointF(22, y), QPointF(kWidth / 2.0 - 12, y));
    p.drawLine(QPointF(kWidth / 2.0 + 12, y), QPointF(kWidth - 22, y));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgb(kGold));
    Diamond(p, 14, y, 4);
    Diamond(p, kWidth - 14, y, 4);
    p.setBrush(QColor::fromRgb(kLeafGreen));
    Diamond(p, kWidth / 2.0, y, 5);
}

void Paint(QPainter& p) {
    DrawCreamPanel(p, kWidth, kHeight, 9);
    DrawRule(p, 8.5);
    DrawRule(p, kHeight - 9.5);
}

}  // namespace

Picture FramePicture() { return {"pic/frame.gif", kWidth, kHeight, MakePalette(), Paint}; }

}  // namespace datagen
