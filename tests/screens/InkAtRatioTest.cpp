// The scripted run of the recorded timeline once more with the surfaces at device pixel
// ratios 1.5 and 2. Wherever the recorded screen at ratio 1 is flat, the screen at the
// same moment shows that same colour on every device pixel: what a wipe leaves as plain
// background at ratio 1 it leaves as plain background at every ratio.
#include <QColor>
#include <QDir>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/GameTest.h"
#include "support/ScriptedRun.h"
#include "support/Timeline.h"

namespace {

const std::string kRecorded = ZENTROVA_TEST_DIR "/reference/timeline";
const QRgb kMarked = qRgb(255, 0, 255);

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A timeline as its entries with the screens' file names left out, and the screen of
// each screen entry in order with the time it was shown.
struct Moments {
    std::vector<std::string> entries;
    std::vector<std::string> screens;
    std::vector<long> timesMs;
};

Moments Split(const std::vector<std::string>& lines) {
    static const std::string kScreen = "screen ";
    Moments moments;
    for (const std::string& line : lines) {
        const auto at = line.find(kScreen + "screen-");
        moments.entries.push_back(at == std::string::npos ? line : line.substr(0, at + kScreen.size()));
        if (at == std::string::npos) continue;
        moments.screens.push_back(line.substr(at + kScreen.size()));
        moments.timesMs.push_back(std::stol(line));
    }
    return moments;
}

int DeviceEdge(int logical, double ratio) { return static_cast<int>(std::floor(logical * ratio + 0.5)); }

// Device pixels of `scaled` that differ from the logical pixel of `single` they lie
// under, where that pixel is one colour with its neighbours (within the picture).
struct StrayInk {
    long count = 0;
    QPoint firstDevice;
    QPoint firstLogical;
    QRgb found = 0;     // the first stray pixel's colour
    QRgb expected = 0;  // and the flat colour around it
    QImage marked;  // `scaled` with the stray pixels in magenta, when there are any
};

// A recorded screen and, for each of its pixels, whether every pixel within kReach of
// it (within the picture) has its colour: plain background, away from any edge.
constexpr int kReach = 2;

struct RecordedScreen {
    QImage image;
    std::vector<char> flat;  // by y * width + x
};

// For each of `count` places along a line, whether the places within kReach of it (on
// the line) are all the same as it; same(i) tells whether place i is the same as place
// i - 1.
template <class Same>
std::vector<char> FlatAlong(int count, Same same) {
    // runStart[i]: where the run of equal places through i begins.
    std::vector<int> runStart(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) runStart[static_cast<std::size_t>(i)] = i > 0 && same(i) ? runStart[static_cast<std::size_t>(i - 1)] : i;
    std::vector<char> flat(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int first = std::max(i - kReach, 0);
        const int last = std::min(i + kReach, count - 1);
        flat[static_cast<std::size_t>(i)] = runStart[static_cast<std::size_t>(last)] <= first;
    }
    return flat;
}

RecordedScreen LoadRecorded(const std::string& path) {
    RecordedScreen screen{QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32), {}};
    const QImage& image = screen.image;
    const int width = image.width();
    const int height = image.height();
    auto at = [&](int x, int y) { return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]; };
    // Flat along its row, then flat down its column among pixels flat along their rows.
    std::vector<std::vector<char>> across;
    for (int y = 0; y < height; ++y) across.push_back(FlatAlong(width, [&](int x) { return at(x, y) == at(x - 1, y); }));
    screen.flat.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int x = 0; x < width; ++x) {
        const auto sx = static_cast<std::size_t>(x);
        const std::vector<char> down = FlatAlong(height, [&](int y) {
            return across[static_cast<std::size_t>(y)][sx] && across[static_cast<std::size_t>(y - 1)][sx] &&
                   at(x, y) == at(x, y - 1);
        });
        for (int y = 0; y < height; ++y)
            screen.flat[static_cast<std::size_t>(y * width + x)] =
                down[static_cast<std::size_t>(y)] && across[static_cast<std::size_t>(y)][sx];
    }
    return screen;
}

StrayInk FindStrayInk(const RecordedScreen& single, const QImage& scaled, double ratio) {
    StrayInk stray;
    const int width = single.image.width();
    std::vector<int> columns(static_cast<std::size_t>(width) + 1);
    for (int x = 0; x <= width; ++x) columns[static_cast<std::size_t>(x)] = DeviceEdge(x, ratio);
    for (int y = 0; y < single.image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(single.image.constScanLine(y));
        const char* flat = &single.flat[static_cast<std::size_t>(y * width)];
        for (int dy = DeviceEdge(y, ratio); dy < DeviceEdge(y + 1, ratio); ++dy) {
            const auto* device = reinterpret_cast<const QRgb*>(scaled.constScanLine(dy));
            for (int x = 0; x < width; ++x) {
                if (!flat[x]) continue;
                const QRgb colour = row[x];
                for (int dx = columns[static_cast<std::size_t>(x)]; dx < columns[static_cast<std::size_t>(x) + 1]; ++dx) {
                    if (device[dx] == colour) continue;
                    if (stray.count++ == 0) {
                        stray.firstDevice = QPoint(dx, dy);
                        stray.firstLogical = QPoint(x, y);
                        stray.found = device[dx];
                        stray.expected = colour;
                        stray.marked = scaled.convertToFormat(QImage::Format_RGB32);
                    }
                    stray.marked.setPixel(dx, dy, kMarked);
                }
            }
        }
    }
    return stray;
}

class InkAtRatioTest : public fake::GameTest, public ::testing::WithParamInterface<double> {};

TEST_P(InkAtRatioTest, NoScreenHasInkWhereTheRecordedOneIsFlat) {
    const double ratio = GetParam();
    os.UseDeviceRatio(ratio);
    fake::Timeline timeline;
    os.timeline = &timeline;
    fake::ScriptedRun run;
    ASSERT_EQ(run.Play(os), 0);

    const Moments recorded = Split(ReadLines(kRecorded + "/timeline.txt"));
    const Moments played = Split(timeline.Lines());
    ASSERT_FALSE(recorded.screens.empty()) << "no recorded timeline in " << kRecorded;
    // Screens are paired by moment, so the run must go as recorded.
    const auto [left, right] = std::mismatch(recorded.entries.begin(), recorded.entries.end(),
                                             played.entries.begin(), played.entries.end());
    ASSERT_TRUE(left == recorded.entries.end() && right == played.entries.end())
        << "the run at ratio " << ratio << " went otherwise from entry " << left - recorded.entries.begin() << ": "
        << (right == played.entries.end() ? "(its end)" : *right);

    std::map<std::string, std::size_t> playedIndex;
    for (std::size_t i = 0; i < timeline.Screens().size(); ++i) playedIndex[fake::Timeline::ScreenFile(i)] = i;
    std::map<std::string, RecordedScreen> singles;
    std::set<std::pair<std::string, std::string>> compared;
    std::ostringstream name;
    name << "ink-at-" << ratio << "-";
    const std::string failedPrefix = std::string(ZENTROVA_TEST_OUTPUT_DIR "/") + name.str();
    for (std::size_t k = 0; k < recorded.screens.size(); ++k) {
        const std::string& recordedScreen = recorded.screens[k];
        const std::string& playedScreen = played.screens[k];
        // A pair of screens seen before was checked then.
        if (!compared.emplace(recordedScreen, playedScreen).second) continue;
        auto found = singles.find(recordedScreen);
        if (found == singles.end())
            found = singles.emplace(recordedScreen, LoadRecorded(kRecorded + "/" + recordedScreen)).first;
        const RecordedScreen& single = found->second;
        ASSERT_FALSE(single.image.isNull()) << recordedScreen;
        const QImage& scaled = timeline.Screens()[playedIndex.at(playedScreen)];
        const QSize size = single.image.size();
        ASSERT_EQ(scaled.size(), QSize(DeviceEdge(size.width(), ratio), DeviceEdge(size.height(), ratio)));

        const StrayInk stray = FindStrayInk(single, scaled, ratio);
        if (stray.count == 0) continue;
        QDir().mkpath(QStringLiteral(ZENTROVA_TEST_OUTPUT_DIR));
        stray.marked.save(QString::fromStdString(failedPrefix + recordedScreen));
        ADD_FAILURE() << stray.count << " device pixels of ink where " << recordedScreen << " is flat, first at device "
                      << stray.firstDevice.x() << ',' << stray.firstDevice.y() << " (logical "
                      << stray.firstLogical.x() << ',' << stray.firstLogical.y() << ") in " << QColor(stray.found).name().toStdString() << " on "
                      << QColor(stray.expected).name().toStdString() << ", on the screen shown at "
                      << recorded.timesMs[k] << " ms; marked in " << failedPrefix + recordedScreen;
    }
}

INSTANTIATE_TEST_SUITE_P(Ratios, InkAtRatioTest, ::testing::Values(1.5, 2.0));

}  // namespace
