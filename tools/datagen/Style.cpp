#include "Style.h"

#include <QFontInfo>

#include <stdexcept>

namespace datagen::style {

QFont GameFont(int pixelSize, bool proportional) {
    const QString family = proportional ? QStringLiteral("IPAPGothic") : QStringLiteral("IPAGothic");
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(true);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoFontMerging);
    if (QFontInfo(font).family() != family)
        throw std::runtime_error("font " + family.toStdString() + " is not installed (fonts-ipafont-gothic)");
    return font;
}

}  // namespace datagen::style
