// How precisely the game's waits end on the real platform (Qt event loop, precise
// single-shot timer), under whatever QPA plugin the caller picks (offscreen here).
//  1. M_Function::WaitMs(1000), 20 times: overshoot past 1000 ms of the steady clock.
//  2. ProgGames::WaitForTimedAnswer with 3000 ms left and no press, 3 times: every
//     change of the timer labels against the moment the count reached that display.
// Prints the figures, and "RESULT name value" lines for bench/run_all.sh.
#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Program.h"
#include "base/Runtime.h"
#include "games/GameFrame.h"
#include "media/M_Function.h"
#include "platform/qt/QtPlatform.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Notes every change of what the three timer labels show together, with the moment
// ShowTimer began setting them (it sets Timer, then TimerLeft, then TimerRight).
class RecordingPlatform : public platform::QtPlatform {
public:
    struct Change {
        Clock::time_point at;
        std::u32string display;
    };

    void SetLabelText(platform::Label label, const std::u32string& text) override {
        QtPlatform::SetLabelText(label, text);
        switch (label) {
            case platform::Label::Timer:
                pendingAt_ = Clock::now();
                pending_ = text + U"|";
                break;
            case platform::Label::TimerLeft:
                pending_ += text + U"|";
                break;
            case platform::Label::TimerRight:
                pending_ += text;
                if (pending_ != last_) changes.push_back({pendingAt_, pending_});
                last_ = pending_;
                break;
            default:
                break;
        }
    }

    std::vector<Change> changes;

private:
    Clock::time_point pendingAt_{};
    std::u32string pending_;
    std::u32string last_;
};

// What the labels show for a remaining count, as ShowTimer draws it.
std::u32string TimerDisplay(std::int32_t count) {
    const std::int32_t seconds = count / 1000;
    const std::int32_t remainder = count % 1000;
    const std::size_t bars = remainder == 0 ? 0 : static_cast<std::size_t>(remainder / 200 + 1);
    std::u32string digits;
    for (char c : std::to_string(seconds)) digits += static_cast<char32_t>(c);
    return digits + U"|" + std::u32string(bars, U'<') + U"|" + std::u32string(bars, U'>');
}

struct Stats {
    double median = 0, max = 0, min = 0;
};

Stats Summarise(std::vector<double> values) {
    Stats s;
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    s.median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    s.max = values.back();
    s.min = values.front();
    return s;
}

// The steady-clock moment at which TickCount() reads tick, given a recent reading.
Clock::time_point TickMoment(std::uint32_t tick) {
    const auto nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
    const auto nowTick = static_cast<std::uint32_t>(nowMs);
    const auto back = static_cast<std::int64_t>(static_cast<std::uint32_t>(nowTick - tick));
    return Clock::time_point(std::chrono::milliseconds(nowMs - back));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    RecordingPlatform os;
    ProgMain::AttachPlatform(os);
    os.ShowWindow();
    M_Function::WaitMs(200);  // let the window settle

    // 1. WaitMs(1000)
    std::vector<double> overshoot;
    for (int i = 0; i < 20; ++i) {
        const auto before = Clock::now();
        M_Function::WaitMs(1000);
        overshoot.push_back(MsSince(before, Clock::now()) - 1000.0);
    }
    const Stats w = Summarise(overshoot);
    std::printf("WaitMs(1000) x %zu: overshoot median %.3f ms, max %.3f ms, min %.3f ms\n", overshoot.size(),
                w.median, w.max, w.min);

    // 2. The timer display of a timed answer wait.
    std::vector<double> lateness;
    int wrong = 0;
    int blankAtEnd = 0;  // time-up shown as blank labels instead of "0"
    const bool verbose = std::getenv("ZENTROVA_BENCH_VERBOSE") != nullptr;
    for (int run = 0; run < 3; ++run) {
        os.changes.clear();
        ProgGames::GameState state;
        state.timeLeft = 3000;
        ProgGames::WaitForTimedAnswer(state);
        const Clock::time_point start = TickMoment(state.startTick);
        std::int32_t elapsed = 0;
        for (const auto& change : os.changes) {
            // The first millisecond (from where the last change was found) at which the
            // count shows this display: the ideal moment for the change.
            std::int32_t e = elapsed;
            if (change.display == U"||") {
                // Blank labels: ShowTimer got a count below 0, i.e. the wait woke after
                // the budget had run out; due when the count reached 0.
                e = 3000;
                ++blankAtEnd;
            } else {
                while (e <= 3000 && TimerDisplay(3000 - e) != change.display) ++e;
            }
            const double late = e > 3000 ? 0.0 : MsSince(start + std::chrono::milliseconds(e), change.at);
            if (verbose) {
                std::string shown;
                for (char32_t c : change.display) shown += static_cast<char>(c);
                std::printf("  %-13s due at %4d ms, late %.3f ms\n", shown.c_str(), e, late);
            }
            if (e > 3000) {
                ++wrong;
                continue;
            }
            elapsed = e;
            lateness.push_back(late);
        }
        // Every display from 3.0 down to 0 should have been shown: 3.0, then 6 a second.
        std::printf("timed wait %d: %zu label changes (19 expected), time up = %s\n", run + 1, os.changes.size(),
                    state.timeLeft == 0 ? "yes" : "no");
    }
    const Stats t = Summarise(lateness);
    if (blankAtEnd != 0)
        std::printf("note: %d of 3 waits ended on blank timer labels (the count went below 0 before the last"
                    " wake), so \"0\" was never shown\n",
                    blankAtEnd);
    std::printf("timer label changes x %zu: lateness median %.3f ms, max %.3f ms, min %.3f ms%s\n", lateness.size(),
                t.median, t.max, t.min, wrong != 0 ? " (some displays never due!)" : "");
    std::printf("RESULT wait_median %.3f\nRESULT wait_max %.3f\nRESULT timer_median %.3f\nRESULT timer_max %.3f\n",
                w.median, w.max, t.median, t.max);
    return 0;
}
