// The exit question on the real window: while it stands open, a timed game's clock
// stands still.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/Program.h"
#include "base/FrmMainState.h"
#include "base/Runtime.h"
#include "games/GameFrame.h"
#include "platform/qt/QtPlatform.h"

namespace {

// Once the box is up, leaves it open for openMs, answers No and has button 0
// pressed 100 ms later.
void AnswerNoAfter(platform::QtPlatform& os, int openMs) {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) {
        QTimer::singleShot(10, os.WindowWidget(), [&os, openMs] { AnswerNoAfter(os, openMs); });
        return;
    }
    QTimer::singleShot(openMs, box, [&os, box] {
        box->button(QMessageBox::No)->click();
        QTimer::singleShot(100, os.ButtonWidget(0), &QPushButton::click);
    });
}

TEST(ExitQuestionOnTheRealWindow, CostsATimedAnswerNothingAndTheNextPressCounts) {
    platform::QtPlatform os;
    ProgMain::AttachPlatform(os);
    os.ShowWindow();
    os.SetButtonShown(0, true, true);
    ProgGames::GameState state;
    state.timeLeft = 25000;

    // 100 ms into the wait the close box is pressed and the question stays open 1.5 s.
    QTimer::singleShot(100, os.WindowWidget(), [&os] {
        AnswerNoAfter(os, 1500);
        os.WindowWidget()->close();
    });
    const std::uint32_t started = os.TickCount();
    ASSERT_TRUE(ProgGames::WaitForTimedAnswer(state));
    const auto elapsed = static_cast<std::int32_t>(os.TickCount() - started);

    EXPECT_EQ(FrmMain::pressedButton, 0);
    EXPECT_TRUE(os.WindowWidget()->isVisible());
    // The 1.5 s of the question are the player's; the 200 ms around it are charged.
    const std::int32_t charged = 25000 - state.timeLeft;
    EXPECT_GE(elapsed, 1700);
    EXPECT_GE(charged, 200);
    EXPECT_LT(charged, elapsed - 1400);
    os.SetEventSink(nullptr);
}

}  // namespace
