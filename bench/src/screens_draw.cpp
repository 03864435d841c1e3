// How long the surface code takes to draw each screen of the scripted run of the
// recorded timeline (tests/support/ScriptedRun) at device pixel ratios 1, 1.25, 1.5, 2
// and 3: the real time spent in the drawing calls between one repaint of the window
// and the next, the median of BENCH_RUNS runs (3 unless set), each on fresh surfaces.
// The run is the one of the tests: offscreen, the tests' own fontconfig set-up, the
// fake platform's virtual clock, so that only the drawing costs real time.
// Prints one line per repaint, the slowest screen of each ratio, and "RESULT" lines.
#include <QByteArray>
#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/FakePlatform.h"
#include "support/ScriptedRun.h"

namespace {

const double kRatios[] = {1, 1.25, 1.5, 2, 3};
constexpr double kTargetMs = 5;

struct Repaint {
    std::uint32_t virtualMs = 0;
    std::string title;
    double drawMs = 0;
};

std::string Utf8(const std::u32string& text) { return QString::fromStdU32String(text).toStdString(); }

// One scripted run at this ratio: what each repaint cost to draw.
std::vector<Repaint> PlayAt(double ratio) {
    fake::FakePlatform os;
    fake::PrepareProgram(os);
    os.UseDeviceRatio(ratio);
    std::vector<Repaint> repaints;
    std::chrono::steady_clock::duration before{};
    os.onRepaint = [&](const fake::FakePlatform& platform) {
        const std::chrono::duration<double, std::milli> spent = platform.DrawingTime() - before;
        before = platform.DrawingTime();
        repaints.push_back({platform.Now(), Utf8(platform.Label(platform::Label::Title)), spent.count()});
    };
    fake::ScriptedRun run;
    if (run.Play(os) != 0) std::fprintf(stderr, "the run at ratio %g did not end with status 0\n", ratio);
    return repaints;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    qputenv("FONTCONFIG_FILE", QByteArrayLiteral(ZENTROVA_TEST_DIR "/fonts/fonts.conf"));
    qputenv("QT_ENABLE_HIGHDPI_SCALING", QByteArrayLiteral("0"));
    QGuiApplication app(argc, argv);
    const char* runsText = std::getenv("BENCH_RUNS");
    const int runs = std::max(1, runsText != nullptr ? std::atoi(runsText) : 3);

    // times[ratio][repaint][run]
    std::vector<std::vector<std::vector<double>>> times;
    std::vector<Repaint> shape;
    for (double ratio : kRatios) {
        std::vector<std::vector<double>> byRepaint;
        for (int run = 0; run < runs; ++run) {
            const std::vector<Repaint> repaints = PlayAt(ratio);
            if (shape.empty()) shape = repaints;
            if (repaints.size() != shape.size()) {
                std::fprintf(stderr, "the run at ratio %g repainted %zu times, not %zu\n", ratio, repaints.size(),
                             shape.size());
                return 1;
            }
            byRepaint.resize(repaints.size());
            for (std::size_t i = 0; i < repaints.size(); ++i) byRepaint[i].push_back(repaints[i].drawMs);
        }
        times.push_back(std::move(byRepaint));
    }

    std::printf("%5s %9s  %-16s", "paint", "at ms", "title");
    for (double ratio : kRatios) std::printf(" %7gx", ratio);
    std::printf("   (ms to draw, median of %d runs)\n", runs);
    std::vector<double> slowest(std::size(kRatios), 0);
    std::vector<std::size_t> slowestAt(std::size(kRatios), 0);
    std::vector<int> over(std::size(kRatios), 0);
    for (std::size_t i = 0; i < shape.size(); ++i) {
        std::printf("%5zu %9u  %-16s", i, shape[i].virtualMs, shape[i].title.c_str());
        for (std::size_t r = 0; r < std::size(kRatios); ++r) {
            const double ms = Median(times[r][i]);
            std::printf(" %8.3f", ms);
            if (ms > slowest[r]) {
                slowest[r] = ms;
                slowestAt[r] = i;
            }
            over[r] += ms > kTargetMs;
        }
        std::printf("\n");
    }
    std::printf("\n");
    for (std::size_t r = 0; r < std::size(kRatios); ++r) {
        std::printf("ratio %-5g slowest screen %.3f ms (repaint %zu at %u ms, %s); %d of %zu over %g ms\n", kRatios[r],
                    slowest[r], slowestAt[r], shape[slowestAt[r]].virtualMs, shape[slowestAt[r]].title.c_str(), over[r],
                    shape.size(), kTargetMs);
        std::printf("RESULT screens_slowest_ms_at_%g %.3f\n", kRatios[r], slowest[r]);
    }
    return 0;
}
