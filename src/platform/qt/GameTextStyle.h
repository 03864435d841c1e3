// The labels' and buttons' style: the application's own, except that their captions
// are drawn through DrawGameText, so they stay bold at every scale.
#pragma once

#include <QProxyStyle>

namespace platform {

class GameTextStyle : public QProxyStyle {
public:
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole textRole) const override;
};

}  // namespace platform
