#include "platform/qt/GameFont.h"

#include <QFontDatabase>
#include <QStringList>

#include <algorithm>

namespace platform {

QString GameFontFamily() {
    static const QString family = [] {
        const QStringList families = QFontDatabase::families();
        for (const char* wanted : {"IPAGothic", "Noto Sans Mono CJK JP"}) {
            if (families.contains(QLatin1String(wanted))) return QString::fromLatin1(wanted);
        }
        const int id = QFontDatabase::addApplicationFont(
            QStringLiteral("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"));
        const QStringList loaded = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        return loaded.isEmpty() ? QStringLiteral("IPAGothic") : loaded.front();
    }();
    return family;
}

QFont GameFont(int pixelSize, bool bold, bool italic) {
    QFont font(GameFontFamily());
    font.setPixelSize(std::clamp(pixelSize, 1, 1024));
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

}  // namespace platform
