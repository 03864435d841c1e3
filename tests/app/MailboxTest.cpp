/*
 * Exercises the one-place mailbox for button presses, FrmMain::pressedButton. A test schedules
 * clicks and close requests on the fake platform's clock, then runs waits and delays that deliver
 * them as time passes. WaitForButton opens the mailbox, the first press fills it, and the number
 * stays there until the next wait.
 */
#include <gtest/gtest.h>

#include "app/FrmMain.h"
#include "base/Runtime.h"
#include "media/M_Function.h"
#include "stage/ProgFunction.h"
#include "support/GameTest.h"

namespace {

using ProgFunction::kShown;
using ProgFunction::SetButtonState;

class MailboxTest : public fake::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        for (std::int16_t i = 0; i < 15; ++i) SetButtonState(i, kShown);
    }
};

TEST_F(MailboxTest, APressBeforeTheFirstWaitIsDropped) {
    FrmMain::cmd_Click(7);
    EXPECT_EQ(FrmMain::pressedButton, 0);
}

TEST_F(MailboxTest, OnlyTheFirstPressOfAWaitCounts) {
    os.ClickAt(100, 3);
    os.ClickAt(100, 9);
    os.ClickAt(150, 11);
    EXPECT_EQ(ProgMain::WaitForButton(), 3);
    M_Function::WaitMs(500);  // the later presses arrive while the mailbox holds 3
    EXPECT_EQ(FrmMain::pressedButton, 3);
    // The wait ends at 100 and the delay runs from there: 100 + 500 = 600.
    EXPECT_EQ(os.Now(), 600u);
}

TEST_F(MailboxTest, APressDuringADelayAfterAWaitIsDroppedAndTheNextWaitTakesANewOne) {
    os.ClickAt(10, 2);
    ProgMain::WaitForButton();
    os.ClickAt(500, 4);
    M_Function::WaitMs(1000);
    // The delay covers 10 to 1010, so the press at 500 finds the mailbox still holding 2.
    EXPECT_EQ(FrmMain::pressedButton, 2);
    os.ClickAt(1500, 6);
    EXPECT_EQ(ProgMain::WaitForButton(), 6);
}

TEST_F(MailboxTest, TheCloseBoxAsksAndNoLetsTheWaitGoOn) {
    os.CloseAt(200);
    os.AnswerBox(false);
    os.ClickAt(300, 12);
    EXPECT_EQ(ProgMain::WaitForButton(), 12);
    EXPECT_EQ(os.boxes.size(), 1u);
}

TEST_F(MailboxTest, YesToTheCloseBoxEndsTheProgramFromInsideADelay) {
    os.CloseAt(300);
    os.AnswerBox(true);
    EXPECT_TRUE(EndsProgram([] { M_Function::WaitMs(1000); }));
    // The delay is cut short at the close request instead of running to 1000.
    EXPECT_EQ(os.Now(), 300u);
}

TEST_F(MailboxTest, ACloseRequestWhileTheQuestionIsOpenIsRefusedWithoutAsking) {
    os.CloseAt(100);
    os.CloseAt(150);  // arrives while the first question is still open
    os.AnswerBox(false, 200);
    os.ClickAt(400, 1);
    EXPECT_EQ(ProgMain::WaitForButton(), 1);
    EXPECT_EQ(os.boxes.size(), 1u);
}

TEST_F(MailboxTest, ClicksOnTheWindowWhileTheQuestionIsOpenAreBlocked) {
    os.CloseAt(100);
    // The question stays open from 100 to 600, so the click at 300 is lost and the one at 800 gets
    // through.
    os.AnswerBox(false, 500);
    os.ClickAt(300, 5);
    os.ClickAt(800, 6);
    EXPECT_EQ(ProgMain::WaitForButton(), 6);
}

}  // namespace
