#include "support/TimelineReference.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <fstream>
#include <unordered_map>
#include <vector>

namespace fake {
namespace {

const char kTimelineFile[] = "timeline.txt";

QString Path(const std::string& folder, const std::string& name) {
    return QString::fromStdString(folder + "/" + name);
}

std::vector<std::string> ReadLines(const QString& path) {
    std::vector<std::string> lines;
    std::ifstream in(path.toStdString());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void WriteLines(const QString& path, const std::vector<std::string>& lines) {
    std::ofstream out(path.toStdString(), std::ios::trunc);
    for (const std::string& line : lines) out << line << '\n';
}

// The screen file a line names, or "".
std::string ScreenOf(const std::string& line) {
    const auto at = line.find("screen screen-");
    return at == std::string::npos ? std::string{} : line.substr(at + 7);
}

// The picture in as few bytes as its colours allow: a palette of exactly its own
// colours when they are 256 or fewer (Qt's own conversion would shift them).
QImage Compact(const QImage& image) {
    std::unordered_map<QRgb, int> index;
    QList<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (index.emplace(line[x], static_cast<int>(colours.size())).second) {
                if (colours.size() == 256) return image;
                colours.push_back(line[x]);
            }
        }
    }
    QImage compact(image.size(), QImage::Format_Indexed8);
    compact.setColorTable(colours);
    for (int y = 0; y < image.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uchar* out = compact.scanLine(y);
        for (int x = 0; x < image.width(); ++x) out[x] = static_cast<uchar>(index[in[x]]);
    }
    return compact;
}

QImage Load(const QString& path) {
    const QImage image(path);
    return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32);
}

// The reference faded, with every pixel that differs in magenta.
QImage Diff(const QImage& reference, const QImage& actual) {
    QImage diff(actual.size(), QImage::Format_RGB32);
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            const bool inside = x < reference.width() && y < reference.height();
            const QRgb was = inside ? reference.pixel(x, y) : qRgb(255, 255, 255);
            const int grey = 192 + qGray(was) / 4;
            diff.setPixel(x, y, inside && was == actual.pixel(x, y) ? qRgb(grey, grey, grey) : qRgb(255, 0, 255));
        }
    }
    return diff;
}

// Quality 0 packs hardest (slow); -1 is the quick default.
void SaveScreen(const QImage& image, const QString& path, int quality) { Compact(image).save(path, "PNG", quality); }

std::string Seconds(const std::string& line) {
    const double ms = std::stod(line.substr(0, 8));
    return QString::number(ms / 1000.0, 'f', 3).toStdString() + " s";
}

void WriteGallery(const Timeline& timeline, const TimelineFolders& folders) {
    const QString relative = QDir(QFileInfo(QString::fromStdString(folders.gallery)).absolutePath())
                                 .relativeFilePath(QString::fromStdString(folders.reference));
    std::vector<std::string> page = {
        "# The screens of the recorded run",
        "",
        "Every distinct picture of the window in the scripted run that the timeline test",
        "plays (`tests/screens/TimelineTest.cpp`), in order, with the virtual time at which",
        "it was first shown; the labels and buttons are widgets on top, listed in",
        "`tests/reference/timeline/timeline.txt`. Made by `scripts/renew-references.sh`.",
        "",
    };
    std::vector<bool> seen(timeline.Screens().size());
    for (const std::string& line : timeline.Lines()) {
        const std::string file = ScreenOf(line);
        if (file.empty()) continue;
        const std::size_t n = std::stoul(file.substr(7));
        if (seen[n]) continue;
        seen[n] = true;
        page.push_back("`" + file + "` at " + Seconds(line) + "  ");
        page.push_back("![" + file + "](" + relative.toStdString() + "/" + file + ")");
        page.push_back("");
    }
    WriteLines(QString::fromStdString(folders.gallery), page);
}

}  // namespace

std::optional<std::string> CompareWithReference(const Timeline& timeline, const TimelineFolders& folders) {
    const std::vector<std::string> expected = ReadLines(Path(folders.reference, kTimelineFile));
    const std::vector<std::string>& actual = timeline.Lines();
    std::optional<std::string> difference;
    std::string screenFile;
    for (std::size_t i = 0; i < std::max(expected.size(), actual.size()) && !difference; ++i) {
        const std::string want = i < expected.size() ? expected[i] : "(end of the reference)";
        const std::string got = i < actual.size() ? actual[i] : "(end of the run)";
        const std::string where = "entry " + std::to_string(i + 1) + " of " + kTimelineFile;
        if (want != got) {
            difference = where + ": expected \"" + want + "\", got \"" + got + "\"";
            continue;
        }
        const std::string file = ScreenOf(got);
        if (file.empty()) continue;
        const QImage reference = Load(Path(folders.reference, file));
        const QImage& shown = timeline.Screens()[std::stoul(file.substr(7))];
        if (reference != shown.convertToFormat(QImage::Format_RGB32)) {
            difference = where + ": \"" + got + "\": the picture differs from the reference";
            screenFile = file;
        }
    }
    QDir failed(QString::fromStdString(folders.failed));
    failed.removeRecursively();  // nothing left over from an earlier failure
    if (!difference) return std::nullopt;

    failed.mkpath(QStringLiteral("."));
    WriteLines(Path(folders.failed, kTimelineFile), actual);
    for (std::size_t n = 0; n < timeline.Screens().size(); ++n) {
        SaveScreen(timeline.Screens()[n], Path(folders.failed, Timeline::ScreenFile(n)), -1);
    }
    *difference += "\nthis run's timeline and screens are in " + folders.failed;
    if (!screenFile.empty()) {
        const QImage& shown = timeline.Screens()[std::stoul(screenFile.substr(7))];
        Diff(Load(Path(folders.reference, screenFile)), shown).save(Path(folders.failed, "diff-" + screenFile));
        *difference += " (the differing pixels in diff-" + screenFile + ")";
    }
    return difference;
}

void RenewReference(const Timeline& timeline, const TimelineFolders& folders) {
    QDir folder(QString::fromStdString(folders.reference));
    folder.mkpath(QStringLiteral("."));
    WriteLines(Path(folders.reference, kTimelineFile), timeline.Lines());
    for (std::size_t n = 0; n < timeline.Screens().size(); ++n) {
        const QString file = Path(folders.reference, Timeline::ScreenFile(n));
        // Unchanged pictures keep their bytes.
        if (Load(file) == timeline.Screens()[n].convertToFormat(QImage::Format_RGB32)) continue;
        SaveScreen(timeline.Screens()[n], file, 0);
    }
    for (const QString& name : folder.entryList({QStringLiteral("screen-*.png")})) {
        if (name.mid(7).section(QLatin1Char('.'), 0, 0).toULong() >= timeline.Screens().size()) folder.remove(name);
    }
    WriteGallery(timeline, folders);
}

}  // namespace fake
