/*
 * Runs the screens around a game: count-down, rules and result. Each resets the stage, draws on
 * the canvas and calls ShowQuestion, since nothing drawn is seen before that. The count-down moves
 * on by timed waits, while the rules and the result return only after WaitForButton.
 */
#include <array>

#include "base/Runtime.h"
#include "base/FrmMainState.h"
#include "media/M_Function.h"
#include "tables/Tables.h"
#include "stage/ProgFunction.h"

namespace ProgFunction {

using M_Function::AppPath;
using M_Function::PlayWave;
using M_Function::WaitMs;

namespace {

constexpr const char* kTickSound = "wav/wave02.wav";

// One step of the count-down: a single big blue text for one second, with a sound.
void CountDownStep(std::int16_t x, const Text& text, const char* sound) {
    // The canvas keeps its content between steps, so the previous figure must be wiped first.
    ClearQuestion();
    PrintText(x, 90, text, kBlue, 48, kBold);
    ShowQuestion();
    PlayWave(AppPath() + sound, 1);
    WaitMs(1000);
}

// One reveal step of the result screen.
void Reveal() {
    ShowQuestion();
    PlayWave(AppPath() + kTickSound, 1);
    WaitMs(800);
}

}  // namespace

bool CountDown() {
    ResetStage();
    const Text figures = U"①②③";
    // Walks from the last figure to the first, giving 3, 2, 1. The counter stays one above the
    // index because an unsigned value cannot drop below zero to end the loop.
    for (std::size_t i = figures.size(); i > 0; --i) CountDownStep(200, figures.substr(i - 1, 1), kTickSound);
    CountDownStep(170, U"開始", "wav/wave03.wav");
    ClearQuestion();
    ShowQuestion();
    return true;
}

bool ShowRules(const Text& title, const Text& line1, const Text& line2, const Text& line3, const Text& line4,
               const Text& line5, const Text& line6, std::int16_t seconds, std::int16_t count) {
    ResetStage();
    PrintText(ProgMain::CentredX(title.size()), 20, title, kBlue, 18, kBold);
    const std::array<const Text*, 6> lines{&line1, &line2, &line3, &line4, &line5, &line6};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The six rows sit at y 60 to 160, clear of the time and count rows at 190 and 210.
        PrintText(20, static_cast<std::int16_t>(60 + 20 * i), *lines[i], kBlack, 12, kBold);
    }
    if (seconds > 0) PrintText(160, 190, U"制限時間： " + ProgMain::Digits(seconds) + U" 秒", kBlack, 12, kBold);
    PrintText(160, 210, U"出題数　： " + ProgMain::Digits(count) + U" 問", kBlack, 12, kBold);
    ShowQuestion();
    SetButtonCaption(12, U"スタート");
    SetButtonCaption(14, U"戻る");
    SetButtonState(12, kShown);
    // In other scan modes button 14 stays hidden, as ResetStage left it.
    if (FrmMain::scanMode == 0) SetButtonState(14, kShown);
    ProgMain::WaitForButton();
    return true;
}

bool ShowResult(std::int16_t correctCount, std::int16_t secondsLeft, std::int16_t points, const Text& gradeText,
                std::int16_t commentLevel) {
    using ProgMain::ThreeCharField;
    ResetStage();
    M_Function::DrawPicture("pic/result.gif", 0, 140);
    PrintText(110, 50, ThreeCharField(correctCount), kBlack, 18, kBold);
    // The canvas is not cleared between reveals, so each one adds a value to those already shown.
    Reveal();
    PrintText(360, 50, secondsLeft >= 0 ? ThreeCharField(secondsLeft) + U" 秒" : Text(U"---"), kBlack, 18, kBold);
    Reveal();
    PrintText(110, 100, ThreeCharField(points) + U" 点", kBlack, 18, kBold);
    Reveal();
    PrintText(360, 100, gradeText, kRed, 18, kBold);
    Reveal();
    M_Function::DrawPicture("pic/frame.gif", 140, 110);
    // The level must be 0 to 3, and InitTables must have run or the lines are empty.
    const auto& comment = ProgMain::gradeComments[static_cast<std::size_t>(commentLevel)];
    for (std::size_t line = 0; line < comment.size(); ++line) {
        PrintText(10, static_cast<std::int16_t>(160 + 20 * line), comment[line], kBlack, 12, kBold);
    }
    ShowQuestion();
    SetButtonCaption(12, U"次へ");
    SetButtonState(12, kShown);
    ProgMain::WaitForButton();
    return true;
}

}  // namespace ProgFunction
