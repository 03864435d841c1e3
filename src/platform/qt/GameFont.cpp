#include "platform/qt/GameFont.h"

#include <QByteArray>
#include <QFontDatabase>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <future>
#include <optional>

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

// IPAGothic's file as the game will draw from it: the one fontconfig lists, or else
// its own path, and its bytes when they could be read.
struct FontFile {
    std::string path;
    bool listed = false;
    QByteArray bytes;  // empty when unreadable
    FileProblem problem = FileProblem::None;
};

// Reads the whole file straight into the one buffer Qt keeps and draws from. Only a
// regular file of a sane size is read: Qt would block on a FIFO.
void ReadFontFile(FontFile& file) {
    file.bytes = ReadRegularFileAs<QByteArray>(file.path, kMaxFontFileBytes, &file.problem).value_or(QByteArray());
}

// fontconfig's part of the lookup and the file's bytes; it needs no Qt application,
// so it can run while one starts.
FontFile LookUpFontFile() {
    FontFile file;
    const std::string listed = ListedFontFile("IPAGothic");
    if (!listed.empty() && CheckRegularFile(listed, kMaxFontFileBytes) != FileProblem::None) ForgetFontFile(listed);
    file.listed = !listed.empty();
    file.path = file.listed ? listed : kIpaGothicFile;
    ReadFontFile(file);
    return file;
}

std::future<FontFile>& PreparedFontFile() {
    static std::future<FontFile> prepared;
    return prepared;
}

constexpr char kNotoFamily[] = "Noto Sans Mono CJK JP";

QString FamilyFromFile(const QStringList& installed, const FontFile& file) {
    const QString fallback = QStringLiteral("IPAGothic");
    if (!file.listed && installed.contains(QLatin1String(kNotoFamily))) return QLatin1String(kNotoFamily);
    if (file.bytes.isEmpty() && file.problem == FileProblem::Missing && !file.listed) {
        std::fprintf(stderr,
                     "zentrova: the Japanese font IPAGothic is not installed (Debian package "
                     "fonts-ipafont-gothic); texts show as empty boxes\n");
        return fallback;
    }
    const int id = file.bytes.isEmpty() ? -1 : QFontDatabase::addApplicationFontFromData(file.bytes);
    const QStringList loaded = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (loaded.isEmpty()) {
        ReportMissingFileOnce("font", file.path);
        return fallback;
    }
    return loaded.front();
}

}  // namespace

void PrepareGameFont() {
    if (!PreparedFontFile().valid()) PreparedFontFile() = std::async(std::launch::async, LookUpFontFile);
}

QString GameFontFamily() {
    static const QString family = [] {
        const FontFile file = PreparedFontFile().valid() ? PreparedFontFile().get() : LookUpFontFile();
        return FamilyFromFile(QFontDatabase::families(), file);
    }();
    return family;
}

QString FindGameFontFamily(const QStringList& installed, const std::string& fontFile, bool listed) {
    FontFile file{fontFile, listed};
    // An installed Noto face is taken without looking at the file.
    if (listed || !installed.contains(QLatin1String(kNotoFamily))) ReadFontFile(file);
    return FamilyFromFile(installed, file);
}

QFont GameFont(int pixelSize, bool bold, bool italic) {
    QFont font(GameFontFamily());
    font.setPixelSize(std::clamp(pixelSize, 1, 1024));
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

}  // namespace platform
