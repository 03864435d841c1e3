#include "platform/qt/GameFont.h"

#include <QByteArray>
#include <QFontDatabase>

#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "platform/MissingFile.h"
#include "platform/RegularFile.h"

namespace platform {

namespace {

// The file fontconfig lists for the family, or nothing. Reads fontconfig's cache only.
std::string ListedFontFile(const char* family) {
    FcPattern* pattern = FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, family, nullptr);
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* fonts = pattern != nullptr && objects != nullptr ? FcFontList(nullptr, pattern, objects) : nullptr;
    std::string file;
    FcChar8* found = nullptr;
    if (fonts != nullptr && fonts->nfont > 0 && FcPatternGetString(fonts->fonts[0], FC_FILE, 0, &found) == FcResultMatch)
        file = reinterpret_cast<const char*>(found);
    if (fonts != nullptr) FcFontSetDestroy(fonts);
    if (objects != nullptr) FcObjectSetDestroy(objects);
    if (pattern != nullptr) FcPatternDestroy(pattern);
    return file;
}

// A fontconfig set-up like the current one that rejects `file`, made current before Qt
// reads its list of faces: Qt would open a listed file by its path at the first paint
// that needs it, and block there for ever on a FIFO.
void ForgetFontFile(const std::string& file) {
    FcConfig* config = FcInitLoadConfig();
    if (config == nullptr) return;
    std::string glob;  // the path as XML text; a '*' or '?' in it only rejects more
    for (const char c : file) {
        if (c == '&') glob += "&amp;";
        else if (c == '<') glob += "&lt;";
        else if (c == '>') glob += "&gt;";
        else glob += c;
    }
    const std::string xml = "<?xml version=\"1.0\"?><fontconfig><selectfont><rejectfont><glob>" + glob +
                            "</glob></rejectfont></selectfont></fontconfig>";
    if (FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.c_str()), FcFalse) &&
        FcConfigBuildFonts(config))
        FcConfigSetCurrent(config);
    FcConfigDestroy(config);  // the current set-up keeps its own reference
}

}  // namespace

QString GameFontFamily() {
    static const QString family = [] {
        const std::string listed = ListedFontFile("IPAGothic");
        if (!listed.empty() && CheckRegularFile(listed, kMaxFontFileBytes) != FileProblem::None) ForgetFontFile(listed);
        return FindGameFontFamily(QFontDatabase::families(), listed.empty() ? kIpaGothicFile : listed, !listed.empty());
    }();
    return family;
}

QString FindGameFontFamily(const QStringList& installed, const std::string& fontFile, bool listed) {
    const QString fallback = QStringLiteral("IPAGothic");
    const QString noto = QStringLiteral("Noto Sans Mono CJK JP");
    if (!listed && installed.contains(noto)) return noto;
    FileProblem problem = FileProblem::None;
    // Only a regular file of a sane size reaches Qt, which would block on a FIFO.
    std::size_t size = 0;
    const int file = OpenRegularFile(fontFile, kMaxFontFileBytes, &problem, &size);
    if (file < 0 && problem == FileProblem::Missing && !listed) {
        std::fprintf(stderr,
                     "zentrova: the Japanese font IPAGothic is not installed (Debian package "
                     "fonts-ipafont-gothic); texts show as empty boxes\n");
        return fallback;
    }
    // Read straight into the one buffer Qt keeps and draws from.
    QByteArray bytes;
    if (file >= 0) {
        bytes = QByteArray(static_cast<qsizetype>(size), Qt::Uninitialized);
        const std::optional<std::size_t> got = ReadOpenFile(file, bytes.data(), size);
        ::close(file);
        bytes.truncate(got ? static_cast<qsizetype>(*got) : 0);
    }
    const int id = bytes.isEmpty() ? -1 : QFontDatabase::addApplicationFontFromData(bytes);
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
