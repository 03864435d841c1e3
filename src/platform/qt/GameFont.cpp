#include "platform/qt/GameFont.h"

#include <QFile>
#include <QFontDatabase>

#include <algorithm>
#include <cstdio>

#include "platform/MissingFile.h"
#include "platform/RegularFile.h"

namespace platform {

QString GameFontFamily() {
    static const QString family = FindGameFontFamily(QFontDatabase::families(), kIpaGothicFile);
    return family;
}

QString FindGameFontFamily(const QStringList& installed, const std::string& fontFile) {
    for (const char* wanted : {"IPAGothic", "Noto Sans Mono CJK JP"}) {
        if (installed.contains(QLatin1String(wanted))) return QString::fromLatin1(wanted);
    }
    const QString fallback = QStringLiteral("IPAGothic");
    const FileProblem problem = CheckRegularFile(fontFile, kMaxFontFileBytes);
    if (problem == FileProblem::Missing) {
        std::fprintf(stderr,
                     "zentrova: the Japanese font IPAGothic is not installed (Debian package "
                     "fonts-ipafont-gothic); texts show as empty boxes\n");
        return fallback;
    }
    // Only a regular file of a sane size reaches Qt, which would block on a FIFO.
    const QString file = QFile::decodeName(fontFile.c_str());
    const int id = problem == FileProblem::None ? QFontDatabase::addApplicationFont(file) : -1;
    const QStringList loaded = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (loaded.isEmpty()) {
        ReportMissingFileOnce("font", fontFile);
        return fallback;
    }
    return loaded.front();
}

QFont GameFont(int pixelSize, bool bold, bool italic) {
    QFont font(GameFontFamily());
    font.setPixelSize(std::clamp(pixelSize, 1, 1024));
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

}  // namespace platform
