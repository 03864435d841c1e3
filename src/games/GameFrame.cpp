#include "games/GameFrame.h"

#include <algorithm>

#include "base/FrmMainState.h"
#include "base/Runtime.h"
#include "media/M_Function.h"
#include "stage/ProgFunction.h"

namespace ProgGames {

using namespace ProgFunction;
using M_Function::AppPath;

std::int16_t Play(const GameDescription& game, GameState& state) {
    if (game.setUp) game.setUp();
    state = GameState{};
    state.timeLimit = FrmMain::scanMode == 1 ? game.scanTimeLimit : game.practiceTimeLimit;
    state.timeLeft = state.timeLimit;
    state.questionCount = 10;
    SetTitle(game.title);
    game.explain();
    if (FrmMain::scanMode == 0 && FrmMain::pressedButton == 14) return -1;

    M_Function::PlayBgm("", 0);
    ProgMain::Os().SetBgmTimerEnabled(false);
    ResetStage();
    for (const auto& [index, caption] : game.captionsBeforeCountDown) SetButtonCaption(index, caption);
    CountDown();

    const bool timed = state.timeLimit > 0;
    bool timeUp = false;
    while (!timeUp && state.questionNo < state.questionCount) {
        game.makeQuestion(FrmMain::scanMode, state.questionNo);
        do {
            if (timed) {
                timeUp = !WaitForTimedAnswer(state);
                if (timeUp) break;
            } else {
                ProgMain::WaitForButton();
            }
            game.judge();
        } while (game.questionComplete && !game.questionComplete());
        if (!timeUp) ++state.questionNo;
    }

    for (const std::int16_t button : game.answerButtons) {
        if (!game.onlyVisibleAnswerButtons || ProgMain::Os().ButtonVisible(button)) SetButtonState(button, kDisabled);
    }
    PrintText(game.endNoticeX, 180, U"そこまで！", kBlue, 24, kBold);
    ShowQuestion();
    M_Function::WaitMs(3000);
    game.grade();
    return state.score;
}

std::int32_t MsUntilTimerChange(std::int32_t remainingMs) {
    // The display changes when the count drops to a whole second or to the last
    // millisecond of a 200 ms band (999, 799, 599, 399, 199).
    const std::int32_t remainder = remainingMs % 1000;
    if (remainder == 0) return 1;
    if (remainder < 200) return remainder;
    return remainder - (remainder / 200) * 200 + 1;
}

bool WaitForTimedAnswer(GameState& state) {
    auto& os = ProgMain::Os();
    state.startTick = os.TickCount();
    FrmMain::pressedButton = -1;
    // The time the exit question stands open is the player's, not the game's.
    const std::uint32_t askedBefore = ProgMain::ExitQuestionOpenMs();
    const auto charged = [&] {
        const std::uint32_t asked = ProgMain::ExitQuestionOpenMs() - askedBefore;
        return state.timeLeft - static_cast<std::int32_t>(os.TickCount() - state.startTick - asked);
    };
    while (FrmMain::pressedButton == -1) {
        state.remainingMs = charged();
        // A wake-up a millisecond past the end shows "0", not a blank display.
        ShowTimer(std::max(0, state.remainingMs));
        if (state.remainingMs < 1) break;
        // Block until the display next changes or a press arrives; a press is charged
        // up to the moment it came, never past the budget it was made in.
        ProgMain::PumpEvents(MsUntilTimerChange(state.remainingMs));
        if (FrmMain::pressedButton != -1) state.remainingMs = std::max(1, charged());
    }
    state.timeLeft = state.remainingMs;
    if (state.timeLeft < 1) {
        state.timeLeft = 0;
        return false;
    }
    return true;
}

void PrintQuestionHeader(std::int16_t questionNo) {
    PrintText(5, 5, U"第 " + ProgMain::Digits(questionNo + 1) + U" 問", kBlack, 24, kBold);
}

void AnswerFeedback(GameState& state, bool right, std::int16_t markX, std::int16_t markY,
                    const std::function<void()>& drawRightAnswer) {
    if (right) {
        M_Function::PlayWave(AppPath() + "wav/wave01.wav", 1);
        PrintText(markX, markY, U"○", kRed, 72, kBold);
        ++state.correctCount;
        state.score = static_cast<std::int16_t>(state.score + state.questionPoints);
    } else {
        PrintText(markX, markY, U"×", kRed, 72, kBold);
        if (drawRightAnswer) drawRightAnswer();
        M_Function::PlayWave(AppPath() + "wav/wave02.wav", 1);
    }
    ShowQuestion();
    M_Function::WaitMs(1000);
}

}  // namespace ProgGames
