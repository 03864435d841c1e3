/*
 * Shows a grid of symbols and asks for the kind whose count differs. For each question
 * MakeQuestion takes a row of counts, shuffles the symbols' roles, and derives both the grid and
 * answerButton from that one order. The grid is drawn on PicBack and copied to the canvas; Judge
 * then only compares button numbers. LoadSymbols must have filled symbols before the first
 * drawing.
 */
#include "games/ProgGame4.h"

#include "base/FrmMainState.h"
#include "base/Runtime.h"
#include "media/M_Function.h"
#include "scoring/Grade.h"
#include "stage/ProgFunction.h"

namespace ProgGame4 {

using namespace ProgFunction;
using platform::Surface;

namespace {

// Four cells of pitch 40 plus the 2-pixel left margin: 4 * 40 + 2 = 162. Change it together with
// kCellPitch and CellCorner.
constexpr std::int16_t kGridSize = 162;
constexpr std::int16_t kCellPitch = 40;
constexpr std::int16_t kGridX = 70;
constexpr std::int16_t kGridY = 80;

// Gives 2, 42, 82 and 122 for index 0 to 3. The white boxes are 37 wide, so black shows between
// them as grid lines.
std::int16_t CellCorner(int index) { return static_cast<std::int16_t>(kCellPitch * index + 2); }

// The grid on PicBack: black, with a white box and a blue symbol per cell printed at
// the cell's top-left corner.
void DrawGridOnPicBack() {
    // PicBack takes the size of the last loaded picture, so it is sized anew for each grid.
    ProgMain::Os().ResizeSurface(Surface::PicBack, kGridSize, kGridSize);
    FillBoxOn(Surface::PicBack, 0, 0, kGridSize, kGridSize, kBlack);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            const std::int16_t x = CellCorner(column);
            const std::int16_t y = CellCorner(row);
            FillBoxOn(Surface::PicBack, x, y, static_cast<std::int16_t>(x + 37), static_cast<std::int16_t>(y + 37),
                      kWhite);
            // Cells are stored row by row: row 2, column 3 is entry 11. The entry is a symbol
            // number that indexes symbols.
            const auto symbol = symbolGrid[static_cast<std::size_t>(4 * row + column)];
            PrintTextOn(Surface::PicBack, x, y, symbols[static_cast<std::size_t>(symbol)], kBlue, 28, kBold);
        }
    }
}

}  // namespace

void LoadSymbols() {
    for (std::size_t i = 0; i < symbols.size(); ++i) symbols[i] = Text(kSymbolTable[i]);
}

std::int16_t Play() {
    static const ProgGames::GameDescription game{
        .title = U"特異記号探し",
        .practiceTimeLimit = 40000,
        .scanTimeLimit = 40000,
        .answerButtons = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
        .onlyVisibleAnswerButtons = true,
        .endNoticeX = 260,
        .setUp = LoadSymbols,
        .explain = Explain,
        .makeQuestion = MakeQuestion,
        .judge = Judge,
        .grade = Grade,
    };
    return ProgGames::Play(game, state);
}

void Explain() {
    // The 40 is written out, not taken from state; it must match the two 40000 ms limits in Play.
    ShowRules(U"特異記号探し", U"４×４に区切られたマスの中に、何種類かの記号が", U"バラバラに入っています。",
              U"そのうち、他と個数が異なる記号が１種類だけ", U"ありますので、その記号を答えてください。",
              U"１個も入っていない記号は、答えても正解には", U"なりません。", 40, 10);
}

void MakeQuestion(std::int16_t mode, std::int16_t n) {
    const QuestionRow row = RowOf(mode, n);
    ordinaryKinds = row.ordinaryKinds;
    ordinaryCopies = row.ordinaryCopies;
    oddCopies = row.oddCopies;
    state.questionPoints = row.points;
    // The order is drawn first, because the answer button and the grid must both come from the
    // same shuffle to agree.
    symbolOrder = ShuffledSymbolOrder();
    answerButton = AnswerButtonFor(symbolOrder);
    symbolGrid = ScrambledGrid(FilledGrid(row, symbolOrder));

    DrawGridOnPicBack();
    ClearQuestion();
    ProgGames::PrintQuestionHeader(n);
    M_Function::BltCopy(Surface::PicBack, 0, 0, kGridSize, kGridSize, Surface::Canvas, kGridX, kGridY);
    PrintText(20, 45, U"表示されている記号のうち、他と個数が異なるものは？", kBlack, 12, kBold);
    ShowQuestion();
    // Symbol numbers start at 1 and buttons at 0, so symbol 3 is on button 2. Entry 0 of symbols
    // gets no button.
    for (std::size_t i = 1; i <= kSymbolKinds; ++i) {
        const auto button = static_cast<std::int16_t>(i - 1);
        SetButtonCaption(button, symbols[i]);
        SetButtonState(button, kShown);
    }
}

void Judge() {
    // The buttons are disabled before the feedback, so the question takes one answer.
    for (std::int16_t button = 0; button < static_cast<std::int16_t>(kSymbolKinds); ++button) {
        SetButtonState(button, kDisabled);
    }
    ProgGames::AnswerFeedback(state, FrmMain::pressedButton == answerButton, 280, 90);
}

void Grade() { ProgMain::GradeTimed(ProgMain::kLadderGame4, state.correctCount, state.timeLeft, state.score); }

}  // namespace ProgGame4
