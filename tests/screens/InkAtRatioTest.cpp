// The scripted run of the recorded timeline once more with the surfaces at device pixel
// ratios 1.25, 1.5 and 2. Wherever the recorded screen at ratio 1 is plain (one colour for two
// pixels all round), the screen at the same moment shows that colour on every device
// pixel: what a wipe leaves as plain background at ratio 1 it leaves so at every ratio.
#include <QColor>
#include <QDir>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/GameTest.h"
#include "support/ScriptedRun.h"
#include "support/Timeline.h"
#include "support/TimelineFormat.h"

namespace {

const std::string kRecorded = ZENTROVA_TEST_DIR "/reference/timeline";
const QRgb kMarked = qRgb(255, 0, 255);
// How far around a pixel the recorded screen must be one colour for it to count as plain.
constexpr int kReach = 2;

// A timeline as its entries with the screens' file names left out, and the screen of
// each screen entry in order with the time it was shown.
struct Moments {
    std::vector<std::string> entries;
    std::vector<std::string> screens;
    std::vector<std::uint32_t> timesMs;
};

Moments Split(const std::vector<std::string>& lines) {
    Moments moments;
    for (const std::string& line : lines) {
        const auto screen = fake::timeline_format::ScreenFileOf(line);
        if (!screen) {
            moments.entries.push_back(line);
            continue;
        }
        const std::uint32_t ms = fake::timeline_format::TimeOf(line).value_or(0);
        moments.entries.push_back(fake::timeline_format::Line(ms, "screen"));
        moments.screens.push_back(*screen);
        moments.timesMs.push_back(ms);
    }
    return moments;
}

int DeviceEdge(int logical, double ratio) { return static_cast<int>(std::floor(logical * ratio + 0.5)); }

const QRgb* Row(const QImage& image, int y) { return reinterpret_cast<const QRgb*>(image.constScanLine(y)); }

bool SameRow(const QImage& a, const QImage& b, int y) {
    return std::memcmp(a.constScanLine(y), b.constScanLine(y), static_cast<std::size_t>(a.bytesPerLine())) == 0;
}

// For each of `count` places along a line, whether those within kReach of it are all
// equal to it; equalsBefore(i) tells whether place i equals place i - 1.
template <class EqualsBefore>
std::vector<char> PlainAlong(int count, EqualsBefore equalsBefore) {
    std::vector<int> runStart(static_cast<std::size_t>(count));  // where the run of equal places through i begins
    for (int i = 0; i < count; ++i)
        runStart[static_cast<std::size_t>(i)] = i > 0 && equalsBefore(i) ? runStart[static_cast<std::size_t>(i - 1)] : i;
    std::vector<char> plain(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        plain[static_cast<std::size_t>(i)] = runStart[static_cast<std::size_t>(std::min(i + kReach, count - 1))] <=
                                             std::max(i - kReach, 0);
    return plain;
}

// A recorded screen, and which of its pixels are plain, worked out row by row as asked.
class RecordedScreen {
public:
    explicit RecordedScreen(const std::string& path)
        : image_(QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32)),
          across_(static_cast<std::size_t>(image_.height())) {}

    const QImage& Image() const { return image_; }

    // For each pixel of row y: plain along the rows within kReach, in its own colour.
    std::vector<char> PlainRow(int y) {
        const int width = image_.width();
        std::vector<char> plain(static_cast<std::size_t>(width), 1);
        const QRgb* own = Row(image_, y);
        for (int near = std::max(y - kReach, 0); near <= std::min(y + kReach, image_.height() - 1); ++near) {
            const char* across = Across(near).data();
            const QRgb* row = Row(image_, near);
            for (int x = 0; x < width; ++x) plain[static_cast<std::size_t>(x)] &= across[x] && row[x] == own[x];
        }
        return plain;
    }

private:
    const std::vector<char>& Across(int y) {
        std::vector<char>& across = across_[static_cast<std::size_t>(y)];
        const QRgb* row = Row(image_, y);
        if (across.empty()) across = PlainAlong(image_.width(), [row](int x) { return row[x] == row[x - 1]; });
        return across;
    }

    QImage image_;
    std::vector<std::vector<char>> across_;  // by row, empty until asked for
};

// The logical rows of a pair of screens that the pair checked before does not answer
// for: where the recorded screen changed (and so its plainness, within kReach) or the
// played screen did. All of them for the first pair, or after a change of size.
std::vector<char> RowsToCheck(const QImage* recordedBefore, const QImage* playedBefore, const QImage& recorded,
                              const QImage& played, double ratio) {
    const int height = recorded.height();
    const bool all = recordedBefore == nullptr || recordedBefore->size() != recorded.size() ||
                     playedBefore->size() != played.size();
    std::vector<char> rows(static_cast<std::size_t>(height), all);
    if (all) return rows;
    for (int y = 0; y < height; ++y) {
        if (!SameRow(recorded, *recordedBefore, y))
            for (int near = std::max(y - kReach, 0); near <= std::min(y + kReach, height - 1); ++near)
                rows[static_cast<std::size_t>(near)] = 1;
        for (int dy = DeviceEdge(y, ratio); dy < DeviceEdge(y + 1, ratio); ++dy)
            if (!SameRow(played, *playedBefore, dy)) rows[static_cast<std::size_t>(y)] = 1;
    }
    return rows;
}

// Device pixels of `played` that differ from the plain logical pixel of the recorded
// screen they lie under, in the given rows.
struct StrayInk {
    long count = 0;
    QPoint firstDevice;
    QPoint firstLogical;
    QRgb found = 0;     // the first stray pixel's colour
    QRgb expected = 0;  // and the plain colour there
    QImage marked;      // `played` with the stray pixels in magenta, when there are any
};

StrayInk FindStrayInk(RecordedScreen& recorded, const QImage& played, const std::vector<char>& rows, double ratio) {
    StrayInk stray;
    const QImage& single = recorded.Image();
    const int width = single.width();
    std::vector<int> columns(static_cast<std::size_t>(width) + 1);
    for (int x = 0; x <= width; ++x) columns[static_cast<std::size_t>(x)] = DeviceEdge(x, ratio);
    for (int y = 0; y < single.height(); ++y) {
        if (!rows[static_cast<std::size_t>(y)]) continue;
        const QRgb* row = Row(single, y);
        const std::vector<char> plain = recorded.PlainRow(y);
        for (int dy = DeviceEdge(y, ratio); dy < DeviceEdge(y + 1, ratio); ++dy) {
            const QRgb* device = Row(played, dy);
            for (int x = 0; x < width; ++x) {
                if (!plain[static_cast<std::size_t>(x)]) continue;
                for (int dx = columns[static_cast<std::size_t>(x)]; dx < columns[static_cast<std::size_t>(x) + 1]; ++dx) {
                    if (device[dx] == row[x]) continue;
                    if (stray.count++ == 0) {
                        stray = {1, QPoint(dx, dy), QPoint(x, y), device[dx], row[x], played.convertToFormat(QImage::Format_RGB32)};
                    }
                    stray.marked.setPixel(dx, dy, kMarked);
                }
            }
        }
    }
    return stray;
}

class InkAtRatioTest : public fake::GameTest, public ::testing::WithParamInterface<double> {};

TEST_P(InkAtRatioTest, NoScreenHasInkWhereTheRecordedOneIsPlain) {
    const double ratio = GetParam();
    os.UseDeviceRatio(ratio);
    fake::Timeline timeline;
    os.timeline = &timeline;
    fake::ScriptedRun run;
    ASSERT_EQ(run.Play(os), 0);

    const Moments recorded = Split(fake::timeline_format::ReadLines(kRecorded + "/timeline.txt"));
    const Moments played = Split(timeline.Lines());
    ASSERT_FALSE(recorded.screens.empty()) << "no recorded timeline in " << kRecorded;
    // Screens are paired by moment, so the run must go as recorded.
    const auto [left, right] = std::mismatch(recorded.entries.begin(), recorded.entries.end(),
                                             played.entries.begin(), played.entries.end());
    ASSERT_TRUE(left == recorded.entries.end() && right == played.entries.end())
        << "the run at ratio " << ratio << " went otherwise from entry " << left - recorded.entries.begin() << ": "
        << (right == played.entries.end() ? "(its end)" : *right);

    std::map<std::string, RecordedScreen> recordedScreens;
    std::set<std::pair<std::string, std::string>> checked;
    const RecordedScreen* recordedBefore = nullptr;
    const QImage* playedBefore = nullptr;
    std::ostringstream failedPrefix;
    failedPrefix << ZENTROVA_TEST_OUTPUT_DIR "/ink-at-" << ratio << "-";
    for (std::size_t k = 0; k < recorded.screens.size(); ++k) {
        const std::string& name = recorded.screens[k];
        // A pair of screens seen before was checked then.
        if (!checked.emplace(name, played.screens[k]).second) continue;
        auto found = recordedScreens.find(name);
        if (found == recordedScreens.end()) found = recordedScreens.emplace(name, kRecorded + "/" + name).first;
        RecordedScreen& single = found->second;
        ASSERT_FALSE(single.Image().isNull()) << name;
        const auto number = fake::timeline_format::ScreenNumber(played.screens[k]);
        ASSERT_TRUE(number && *number < timeline.Screens().size()) << played.screens[k];
        const QImage& scaled = timeline.Screens()[*number];
        ASSERT_EQ(scaled.size(), QSize(DeviceEdge(single.Image().width(), ratio), DeviceEdge(single.Image().height(), ratio)));

        const std::vector<char> rows = RowsToCheck(recordedBefore ? &recordedBefore->Image() : nullptr, playedBefore,
                                                   single.Image(), scaled, ratio);
        recordedBefore = &single;
        playedBefore = &scaled;
        const StrayInk stray = FindStrayInk(single, scaled, rows, ratio);
        if (stray.count == 0) continue;
        const std::string marked = failedPrefix.str() + name;
        QDir().mkpath(QStringLiteral(ZENTROVA_TEST_OUTPUT_DIR));
        stray.marked.save(QString::fromStdString(marked));
        ADD_FAILURE() << stray.count << " device pixels of ink where " << name << " is plain, on the screen shown at "
                      << recorded.timesMs[k] << " ms; the first at device " << stray.firstDevice.x() << ','
                      << stray.firstDevice.y() << " (logical " << stray.firstLogical.x() << ','
                      << stray.firstLogical.y() << ") in " << QColor(stray.found).name().toStdString() << " on "
                      << QColor(stray.expected).name().toStdString() << "; marked in " << marked;
    }
}

INSTANTIATE_TEST_SUITE_P(Ratios, InkAtRatioTest, ::testing::Values(1.25, 1.5, 2.0));

}  // namespace
