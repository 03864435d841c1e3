/*
 * Checks a recorded run against the kept timeline and pictures, or makes the run the new
 * reference. The comparison walks both lists of lines together; where a line agrees and names a
 * picture, that picture is loaded and compared by pixels. The first mismatch ends the walk and
 * causes the run's own files to be written. Renewing writes the lines and changed pictures,
 * removes pictures past the new count and then builds the gallery page. Pictures are brought to
 * one 32-bit format before they are compared, since the files may be stored with a palette.
 */
#include "support/TimelineReference.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <fstream>
#include <unordered_map>
#include <vector>

#include "support/TimelineFormat.h"

namespace fake {
namespace {

namespace format = timeline_format;

const char kTimelineFile[] = "timeline.txt";

QString Path(const std::string& folder, const std::string& name) {
    return QString::fromStdString(folder + "/" + name);
}

void WriteLines(const QString& path, const std::vector<std::string>& lines) {
    std::ofstream out(path.toStdString(), std::ios::trunc);
    for (const std::string& line : lines) out << line << '\n';
}

// The picture in as few bytes as its colours allow: a palette of exactly its own
// colours when they are 256 or fewer (Qt's own conversion would shift them).
QImage Compact(const QImage& image) {
    std::unordered_map<QRgb, int> index;
    QList<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // emplace succeeds only for a new colour, and the slot it stores is the place that
            // colour is about to take in `colours`, which keeps the two in step.
            if (index.emplace(line[x], static_cast<int>(colours.size())).second) {
                // A new colour met when 256 are held is the 257th and has no slot in one byte, so
                // the image goes back unchanged.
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
        // The first pass saw every pixel, so each lookup finds a slot from 0 to 255.
        for (int x = 0; x < image.width(); ++x) out[x] = static_cast<uchar>(index[in[x]]);
    }
    return compact;
}

// A missing or unreadable file gives a null image. FirstDifference reports that by way of
// ScreenDifference, and RenewReference takes it as a picture still to be written.
QImage Load(const QString& path) {
    const QImage image(path);
    return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32);
}

std::string SizeOf(const QImage& image) {
    return std::to_string(image.width()) + " x " + std::to_string(image.height());
}

// A pixel's colour, or nothing where the picture does not reach.
std::optional<QRgb> ColourAt(const QImage& image, int x, int y) {
    return image.rect().contains(x, y) ? std::optional(image.pixel(x, y)) : std::nullopt;
}

std::string NameOf(std::optional<QRgb> colour) {
    return colour ? QColor(*colour).name().toStdString() : "none";  // "#rrggbb"
}

// How two pictures differ: both sizes, how many pixels differ over the area either
// covers, and the first of them in reading order with both colours.
std::optional<std::string> PictureDifference(const QImage& expected, const QImage& actual) {
    if (expected == actual) return std::nullopt;
    // The area spans the larger width and the larger height. With 2 x 1 expected, 1 x 2 got and
    // the same colour at (0, 0), the pixels (1, 0) and (0, 1) differ, while (1, 1) lies in neither
    // picture and counts as equal.
    const int width = std::max(expected.width(), actual.width());
    const int height = std::max(expected.height(), actual.height());
    long long differing = 0;
    std::string first;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto want = ColourAt(expected, x, y);
            const auto got = ColourAt(actual, x, y);
            // The count goes up only for a differing pixel, and only the first of these goes on to
            // be described.
            if (want == got || differing++ > 0) continue;
            first = "(" + std::to_string(x) + ", " + std::to_string(y) + "): expected " + NameOf(want) + ", got " +
                    NameOf(got);
        }
    }
    // Images that compare unequal but have no differing pixel are taken as the same picture.
    if (differing == 0) return std::nullopt;
    return "size expected " + SizeOf(expected) + ", got " + SizeOf(actual) + "; " + std::to_string(differing) +
           (differing == 1 ? " pixel differs" : " pixels differ") + ", the first at " + first;
}

// The reference faded, with every pixel that differs in magenta.
QImage Diff(const QImage& reference, const QImage& actual) {
    // The result has the size of the run's picture. Where that reaches past the reference it is
    // magenta; parts that only the reference has are not drawn.
    QImage diff(actual.size(), QImage::Format_RGB32);
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            const bool inside = x < reference.width() && y < reference.height();
            const QRgb was = inside ? reference.pixel(x, y) : qRgb(255, 255, 255);
            // Black becomes 192 and white 255, so the faded picture stays pale beside the magenta.
            const int grey = 192 + qGray(was) / 4;
            diff.setPixel(x, y, inside && was == actual.pixel(x, y) ? qRgb(grey, grey, grey) : qRgb(255, 0, 255));
        }
    }
    return diff;
}

// Quality 0 packs hardest (slow); -1 is the quick default.
void SaveScreen(const QImage& image, const QString& path, int quality) { Compact(image).save(path, "PNG", quality); }

std::string Seconds(const std::string& line) {
    const double ms = format::TimeOf(line).value_or(0);
    return QString::number(ms / 1000.0, 'f', 3).toStdString() + " s";
}

void WriteGallery(const Timeline& timeline, const TimelineFolders& folders) {
    // The image links are relative to the folder of the gallery page, so they work from where the
    // page lies.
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
        const auto file = format::ScreenFileOf(line);
        const auto n = file ? format::ScreenNumber(*file) : std::nullopt;
        // The lines are in time order, so the first one naming a picture holds the time it was
        // first shown. The number must be below Screens().size(), as the ones Timeline::Screen
        // writes are.
        if (!n || seen[*n]) continue;
        seen[*n] = true;
        // The two spaces at the end are a Markdown line break, which puts the picture below its
        // caption.
        page.push_back("`" + *file + "` at " + Seconds(line) + "  ");
        page.push_back("![" + *file + "](" + relative.toStdString() + "/" + *file + ")");
        page.push_back("");
    }
    WriteLines(QString::fromStdString(folders.gallery), page);
}

// What differs first between the kept timeline and a run.
struct Difference {
    std::string text;
    std::string screenFile;     // a picture that differs, and
    std::optional<QImage> diff;  // where it does
};

// What is wrong with the picture a screen entry names, if anything; nothing for other entries.
std::optional<Difference> ScreenDifference(const std::string& line, const Timeline& timeline,
                                           const std::string& reference) {
    const auto file = format::ScreenFileOf(line);
    if (!file) return std::nullopt;
    const auto n = format::ScreenNumber(*file);
    // The number is checked before it is used as an index into the run's pictures.
    if (!n || *n >= timeline.Screens().size()) return Difference{"names no picture of this run", {}, {}};
    const QString path = Path(reference, *file);
    if (!QFileInfo::exists(path)) return Difference{"reference file missing: " + path.toStdString(), {}, {}};
    const QImage expected = Load(path);
    if (expected.isNull()) return Difference{"reference file unreadable: " + path.toStdString(), {}, {}};
    const QImage actual = timeline.Screens()[*n].convertToFormat(QImage::Format_RGB32);
    const auto differs = PictureDifference(expected, actual);
    if (!differs) return std::nullopt;
    // Only this result carries a file name and a diff image; the others are text alone.
    return Difference{"the picture differs from the reference: " + *differs, *file, Diff(expected, actual)};
}

std::optional<Difference> FirstDifference(const Timeline& timeline, const std::string& reference) {
    const QString path = Path(reference, kTimelineFile);
    if (!QFileInfo::exists(path)) return Difference{"reference file missing: " + path.toStdString(), {}, {}};
    const std::vector<std::string> expected = format::ReadLines(path.toStdString());
    const std::vector<std::string>& actual = timeline.Lines();
    // Going to the longer of the two lists makes a run that stops early or goes on too long a
    // difference as well, with a placeholder standing for the absent line.
    for (std::size_t i = 0; i < std::max(expected.size(), actual.size()); ++i) {
        const std::string want = i < expected.size() ? expected[i] : "(end of the reference)";
        const std::string got = i < actual.size() ? actual[i] : "(end of the run)";
        const std::string where = "entry " + std::to_string(i + 1) + " of " + kTimelineFile + ": ";
        if (want != got) return Difference{where + "expected \"" + want + "\", got \"" + got + "\"", {}, {}};
        // The two lines are equal here, so the kept file and the run's picture have the same
        // number. The lines must be compared first for that to hold.
        if (auto difference = ScreenDifference(got, timeline, reference)) {
            difference->text = where + "\"" + got + "\": " + difference->text;
            return difference;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> CompareWithReference(const Timeline& timeline, const TimelineFolders& folders) {
    QDir failed(QString::fromStdString(folders.failed));
    // The folder is emptied even when the run then matches, so it must hold nothing worth keeping.
    failed.removeRecursively();  // nothing left over from an earlier failure
    const std::optional<Difference> difference = FirstDifference(timeline, folders.reference);
    if (!difference) return std::nullopt;

    // Removing the folder took the directory itself, so it is made again before anything is
    // written to it.
    failed.mkpath(QStringLiteral("."));
    WriteLines(Path(folders.failed, kTimelineFile), timeline.Lines());
    // All pictures of the run are saved, not just the differing one, so the folder is a full set
    // to look through.
    for (std::size_t n = 0; n < timeline.Screens().size(); ++n) {
        SaveScreen(timeline.Screens()[n], Path(folders.failed, format::ScreenFile(n)), -1);
    }
    std::string message = difference->text + "\nthis run's timeline and screens are in " + folders.failed;
    if (difference->diff) {
        const std::string name = "diff-" + difference->screenFile;
        difference->diff->save(Path(folders.failed, name));
        message += " (the differing pixels in " + name + ")";
    }
    return message;
}

void RenewReference(const Timeline& timeline, const TimelineFolders& folders) {
    QDir folder(QString::fromStdString(folders.reference));
    folder.mkpath(QStringLiteral("."));
    WriteLines(Path(folders.reference, kTimelineFile), timeline.Lines());
    for (std::size_t n = 0; n < timeline.Screens().size(); ++n) {
        // A picture with no file yet loads as null, which equals no screen, so it is written.
        const QString file = Path(folders.reference, format::ScreenFile(n));
        // Unchanged pictures keep their bytes.
        if (Load(file) == timeline.Screens()[n].convertToFormat(QImage::Format_RGB32)) continue;
        SaveScreen(timeline.Screens()[n], file, 0);
    }
    // The pattern is wider than the names in use. With five pictures, screen-005.png and later go,
    // while a name such as screen-old.png has no number and stays.
    for (const QString& name : folder.entryList({QStringLiteral("screen-*.png")})) {
        const auto n = format::ScreenNumber(name.toStdString());
        if (n && *n >= timeline.Screens().size()) folder.remove(name);
    }
    WriteGallery(timeline, folders);
}

}  // namespace fake
