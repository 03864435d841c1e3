/*
 * Offers the four games for practice and runs the chosen one, then builds the menu again from the
 * top. The loop ends only through Back, which returns to the caller.
 */
#include "base/FrmMainState.h"
#include "base/Runtime.h"
#include "flow/ProgMode.h"
#include "flow/ProgSelect.h"
#include "games/ProgGame1.h"
#include "games/ProgGame2.h"
#include "games/ProgGame3.h"
#include "games/ProgGame4.h"
#include "media/M_Function.h"
#include "stage/ProgFunction.h"

namespace ProgSelect {

using namespace ProgFunction;
using namespace M_Function;

void PracticeMenu() {
    // With 0 the game frame takes the practice time limits and question sets, and lets the player
    // back out on the rules screen.
    FrmMain::scanMode = 0;
    for (;;) {
        // A game that was played through has stopped the music, so it starts again here; after
        // backing out on the rules screen it is still running and is left alone.
        ProgMode::StartMenuMusic();
        ResetStage();
        ClearQuestion();
        SetTitle(U"プラクティス");
        PrintText(165, 10, U"ゲーム選択", kBlue, 18, kBold);
        PrintText(15, 50, U"１．計算結果比べ", kBlack, 14, kBold);
        PrintText(15, 80, U"２．数字記憶", kBlack, 14, kBold);
        PrintText(245, 50, U"３．モジカルミニ", kBlack, 14, kBold);
        PrintText(245, 80, U"４．特異記号探し", kBlack, 14, kBold);
        DrawPicture("pic/frame.gif", 140, 110);
        PrintText(10, 160, U"遊ぶゲームを選択してください。", kBlack, 12, kBold);
        PrintText(10, 180, U"肩の力を抜いてチャレンジすると、いい成績が出るかも", kBlack, 12, kBold);
        PrintText(10, 200, U"しれません。", kBlack, 12, kBold);
        ShowQuestion();
        const Text captions[] = {U"1", U"2", U"3", U"4"};
        // Captions 1 to 4 land on buttons 3 to 6, the numbers the switch below tests.
        for (std::int16_t i = 0; i < 4; ++i) SetButtonCaption(static_cast<std::int16_t>(3 + i), captions[i]);
        SetButtonCaption(14, U"戻る");
        for (const std::int16_t button : std::initializer_list<std::int16_t>{3, 4, 5, 6, 14}) SetButtonState(button, kShown);
        ProgMain::WaitForButton();
        PlayWave(AppPath() + "wav/wave04.wav", 1);
        // A game's result, score or -1, is not kept in practice mode.
        switch (FrmMain::pressedButton) {
            case 3: ProgGame1::Play(); break;
            case 4: ProgGame2::Play(); break;
            case 5: ProgGame3::Play(); break;
            case 6: ProgGame4::Play(); break;
            default: return;
        }
    }
}

}  // namespace ProgSelect
