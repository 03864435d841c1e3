/*
 * Runs the scanning mode: an intro page, the four games in a fixed order, and the result pages.
 * RunScan stores each game's score in scanScores, and ScanResult reads them from there for the
 * table and the total, so it has to come after the games. The total alone decides the rank; the
 * roulette in front of it is only show.
 */
#include <array>

#include "base/FrmMainState.h"
#include "base/Runtime.h"
#include "flow/ProgMode.h"
#include "flow/ProgScan.h"
#include "games/ProgGame1.h"
#include "games/ProgGame2.h"
#include "games/ProgGame3.h"
#include "games/ProgGame4.h"
#include "media/M_Function.h"
#include "tables/Tables.h"
#include "stage/ProgFunction.h"

namespace ProgScan {

using namespace ProgFunction;
using namespace M_Function;
using ProgMain::Text;

namespace {

// A score right-aligned in three characters, then " 点".
Text Points(std::int16_t score) { return ProgMain::ThreeCharField(score) + U" 点"; }

void FrameLines(const Text& first, const Text& second) {
    DrawPicture("pic/frame.gif", 140, 110);
    PrintText(10, 160, first, kBlack, 12, kBold);
    PrintText(10, 180, second, kBlack, 12, kBold);
    ShowQuestion();
}

// Blocks until a press and leaves button 12 shown, so a caller that goes on to an animation has to
// hide it first.
void NextPage() {
    SetButtonCaption(12, U"次へ");
    SetButtonState(12, kShown);
    ProgMain::WaitForButton();
}

// The closing message of a rank's band: three lines.
std::array<Text, 3> ClosingMessage(std::int16_t rank) {
    // The bands are tested upwards, so each test needs only its upper bound: 0 to 2, 3 to 6, 7 to
    // 9, 10 to 12, and the last message for anything higher.
    if (rank <= 2) {
        return {U"今回は調子が悪かったようです。", U"これで諦めずに、トレーニングを続けて再挑戦してください。",
                U"次回はきっといい成績が残せますよ。"};
    }
    if (rank <= 6) return {U"これからのトレーニング次第では大きな飛躍が臨めます。", U"次回の挑戦をお待ちしています。", U""};
    if (rank <= 9) return {U"なかなか良い成績です。", U"しかしこれで満足せずに、さらに精進してください。", U""};
    if (rank <= 12) return {U"素晴らしい成績です。驚きました！", U"これからもこの成績を持続してくださいね。", U""};
    return {U"すごすぎて言葉が出ません……。", U"もうあなたに匹敵する人は数えるほどではないでしょうか？", U""};
}

// A rank name with "級", left of x base by 20 pixels a character of the name.
void PrintRankName(std::int16_t base, std::int16_t rank) {
    const Text& name = ProgMain::rankNames[static_cast<std::size_t>(rank)];
    // Longer names start further left: four characters at base 200 start at 200 - 80 = 120, two at
    // 160.
    PrintText(static_cast<std::int16_t>(base - 20 * static_cast<int>(name.size())), 70, name + U"級", kBlue, 36, kBold);
}

}  // namespace

void RunScan() {
    // Must be set before the first game: the game frame reads it for the time limit, passes it on
    // as the question mode, and with 1 no longer returns -1 from the rules screen.
    FrmMain::scanMode = 1;
    scanScores = {};
    ResetStage();
    ClearQuestion();
    SetTitle(U"スキャニング");
    PrintText(125, 10, U"スキャニングモード", kBlue, 18, kBold);
    PrintText(35, 40, U"４つのミニゲームを通して行い、その総合評価で", kBlack, 12, kBold);
    PrintText(35, 60, U"ランクを決定するモードです。", kBlack, 12, kBold);
    PrintText(35, 80, U"プラクティスモードより難易度がアップしています。", kBlack, 12, kBold);
    PrintText(35, 100, U"また、途中でやめることはできなくなります。", kBlack, 12, kBold);
    FrameLines(U"準備ができたらスタートボタンを押してください。", U"スタートボタンを押すと、中断はできません。");
    SetButtonCaption(12, U"スタート");
    SetButtonCaption(14, U"戻る");
    SetButtonState(12, kShown);
    SetButtonState(14, kShown);
    ProgMain::WaitForButton();
    PlayWave(AppPath() + "wav/wave04.wav", 1);
    // The last chance to leave the run. scanMode stays 1 here, and PracticeMenu sets it back to 0
    // on entry.
    if (FrmMain::pressedButton == 14) return;

    scanScores[0] = ProgGame1::Play();
    scanScores[1] = ProgGame2::Play();
    scanScores[2] = ProgGame3::Play();
    scanScores[3] = ProgGame4::Play();
    // The games switch the music and its timer off before their count-down, so the menu music has
    // to be started again for the result pages.
    ProgMode::StartMenuMusic();
    ScanResult();
}

void ScanResult() {
    const auto total = static_cast<std::int16_t>(scanScores[0] + scanScores[1] + scanScores[2] + scanScores[3]);
    ResetStage();
    ClearQuestion();
    SetTitle(U"結果発表");
    PrintText(195, 10, U"総合結果", kBlue, 18, kBold);
    const Text names[] = {U"計算結果比べ", U"数字記憶", U"モジカルミニ", U"特異記号探し"};
    for (std::size_t i = 0; i < scanScores.size(); ++i) {
        // The four rows stand at y 50, 70, 90 and 110.
        const auto y = static_cast<std::int16_t>(50 + 20 * i);
        PrintText(105, y, names[i], kBlack, 12, kBold);
        PrintText(285, y, Points(scanScores[i]), kBlack, 12, kBold);
    }
    FrameLines(U"お疲れ様でした。", U"これがあなたの各ゲームでの成績です。");
    NextPage();
    FrameLines(U"次に総合点数と、ランクを表示します。", U"規模が大きいほど高いランクとなっています。");
    NextPage();
    // Takes the button away for the roulette; the last NextPage shows it again.
    SetButtonState(12, kHidden);

    ClearQuestion();
    SetTitle(U"結果発表");
    PrintText(105, 10, U"総合得点", kBlack, 18, kBold);
    PrintText(285, 10, Points(total), kBlack, 18, kBold);
    PrintText(75, 50, U"あなたのランクは…", kBlack, 14, kBold);
    // Fixed before the roulette starts, so the name on which the spin stops has no bearing on the
    // result.
    const std::int16_t rank = ProgMain::FindRank(total);

    // The roulette runs through the names below the top rank: the spin is taken
    // modulo 13, so "並行世界" only ever appears as the final rank.
    std::int16_t spin = 0;
    // 76 frames of 50 ms take about 3.8 seconds. The spin starts at 1 and ends at 76 % 13 = 11.
    for (int frame = 0; frame < 76; ++frame) {
        spin = static_cast<std::int16_t>((spin + 1) % ProgMain::kHighestRank);
        PrintRankName(190, spin);
        ShowQuestion();
        WaitMs(50);
        // Wipes the band of the name after each frame, the last one included; otherwise the next
        // name, or the final rank, would be drawn over the old one.
        FillCanvasBox(0, 70, 400, 139, kWhite);
    }
    PrintRankName(200, rank);
    ShowQuestion();
    WaitMs(2000);

    const std::array<Text, 3> message = ClosingMessage(rank);
    DrawPicture("pic/frame.gif", 140, 110);
    for (std::size_t line = 0; line < message.size(); ++line) {
        PrintText(10, static_cast<std::int16_t>(160 + 20 * line), message[line], kBlack, 12, kBold);
    }
    ShowQuestion();
    NextPage();
}

}  // namespace ProgScan
