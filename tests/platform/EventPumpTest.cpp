// The clock, the event pump, the BGM timer, handler errors and the missing-file line.
#include <QCoreApplication>
#include <QDir>
#include <QMetaObject>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/MissingFile.h"
#include "platform/RecordingSink.h"
#include "platform/qt/QtPlatform.h"

namespace {

// Drives a real QtPlatform with a RecordingSink attached and checks what WaitForEvents delivers
// and when it returns. Clicks are queued or timed in Qt first and reach the sink only while the
// pump runs, so a test must schedule its click before it waits. A handled click or a BGM tick ends
// a wait early, and other Qt traffic does not. The last test needs no platform and covers the
// once-per-path report on stderr.
class EventPumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        os.SetEventSink(&sink);
        os.SetButtonShown(3, true, true);
    }
    void PostClick(int index, int afterMs = 0) {
        // Even at 0 ms the click needs a running event loop, so it lands inside the next
        // WaitForEvents. The button is the timer's context: if it is destroyed first, the click is
        // dropped.
        QTimer::singleShot(afterMs, os.ButtonWidget(index), &QPushButton::click);
    }

    platform::QtPlatform os;
    platform_test::RecordingSink sink;
};

TEST_F(EventPumpTest, PendingClicksAreDispatchedWithoutWaiting) {
    QMetaObject::invokeMethod(os.ButtonWidget(3), &QPushButton::click, Qt::QueuedConnection);
    EXPECT_TRUE(sink.clicks.empty());
    os.WaitForEvents(0);
    EXPECT_EQ(sink.clicks, std::vector<int>{3});

    QMetaObject::invokeMethod(os.ButtonWidget(3), &QPushButton::click, Qt::QueuedConnection);
    os.WaitForEvents(0);
    EXPECT_EQ(sink.clicks, (std::vector<int>{3, 3}));
}

TEST_F(EventPumpTest, WaitEndsWhenAClickArrives) {
    // Generous timeouts: a wait that missed the click would sit them out and fail.
    for (int timeout : {-1, 60000}) {
        // Without this the second round would find {3, 3}.
        sink.clicks.clear();
        PostClick(3, 30);
        os.WaitForEvents(timeout);
        EXPECT_EQ(sink.clicks, std::vector<int>{3});
    }
}

TEST_F(EventPumpTest, WaitLastsAtLeastItsTimeoutWhenNothingHappens) {
    // The empty timer fires after 0, 16 and 40 ms, inside each wait.
    for (int timeout : {1, 50, 120}) {
        SCOPED_TRACE(timeout);
        // Traffic the game does not handle must not end the wait early.
        QTimer::singleShot(timeout / 3, [] {});
        os.WindowWidget()->update();
        const std::uint32_t started = os.TickCount();
        os.WaitForEvents(timeout);
        // Unsigned subtraction gives the right span even if the tick count wraps during the wait.
        EXPECT_GE(os.TickCount() - started, static_cast<std::uint32_t>(timeout));
        EXPECT_TRUE(sink.clicks.empty());
    }
}

TEST_F(EventPumpTest, BgmTimerTicksEverySecondWhileEnabled) {
    EXPECT_FALSE(os.BgmTimerEnabled());
    os.SetBgmTimerEnabled(true);
    os.SetBgmTimerEnabled(true);  // enabling twice does not restart it
    EXPECT_TRUE(os.BgmTimerEnabled());
    const std::uint32_t started = os.TickCount();
    os.WaitForEvents(60000);
    // One tick, not about sixty: the first one ended the 60 s wait.
    EXPECT_EQ(sink.bgmTicks, 1);
    EXPECT_GE(os.TickCount() - started, 990u);

    os.SetBgmTimerEnabled(false);
    EXPECT_FALSE(os.BgmTimerEnabled());
    // Longer than the one-second period, so a timer still running would bring the count to 2.
    os.WaitForEvents(1300);
    EXPECT_EQ(sink.bgmTicks, 1);
}

TEST_F(EventPumpTest, HandlerErrorsSurfaceFromThePumpNotFromQt) {
    sink.onClick = [](int) { throw std::runtime_error("handler failed"); };
    QMetaObject::invokeMethod(os.ButtonWidget(3), &QPushButton::click, Qt::QueuedConnection);
    EXPECT_THROW(os.WaitForEvents(0), std::runtime_error);
    PostClick(3, 10);
    EXPECT_THROW(os.WaitForEvents(60000), std::runtime_error);
    // Once thrown, it is gone.
    sink.onClick = nullptr;
    // No click is pending here, so only an error kept from before could be thrown.
    EXPECT_NO_THROW(os.WaitForEvents(0));
    // Both clicks were recorded although their handler threw.
    EXPECT_EQ(sink.clicks, (std::vector<int>{3, 3}));
}

TEST_F(EventPumpTest, ClockAndFolder) {
    const std::uint32_t before = os.TickCount();
    os.WaitForEvents(20);
    EXPECT_GE(os.TickCount() - before, 20u);
    EXPECT_NE(os.ClockSeed(), 0u);
    EXPECT_TRUE(QDir(QString::fromStdString(os.ProgramFolder())).exists(QStringLiteral("zentrova_platform_tests")));
}

TEST(MissingFileTest, EachPathIsReportedOnce) {
    // The record of reported paths lives as long as the process: each run of this
    // test takes paths of its own.
    static int runs = 0;
    // The first run uses /nowhere/1/, a repeat in the same process /nowhere/2/.
    const std::string folder = "/nowhere/" + std::to_string(++runs) + "/";
    testing::internal::CaptureStderr();
    EXPECT_TRUE(platform::ReportMissingFileOnce("picture", folder + "a.gif"));
    EXPECT_FALSE(platform::ReportMissingFileOnce("picture", folder + "a.gif"));
    // The path alone decides: another kind of file does not make it new.
    EXPECT_FALSE(platform::ReportMissingFileOnce("sound", folder + "a.gif"));
    EXPECT_TRUE(platform::ReportMissingFileOnce("sound", folder + "b.wav"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "zentrova: cannot read picture file: " + folder + "a.gif\n"
              "zentrova: cannot read sound file: " + folder + "b.wav\n");
}

}  // namespace
