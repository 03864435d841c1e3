/*
 * Draws the home screen, waits for a choice and hands over to the scanning run or the practice
 * menu. When either returns, the outer loop sets up the whole page again; the inner loop only
 * renews the buttons and waits once more after an exit question. StartMenuMusic takes an enabled
 * BGM timer as the sign that music is already running.
 */
#include "base/FrmMainState.h"
#include "base/Runtime.h"
#include "flow/ProgMode.h"
#include "flow/ProgScan.h"
#include "flow/ProgSelect.h"
#include "media/M_Function.h"
#include "stage/ProgFunction.h"

namespace ProgMode {

using namespace ProgFunction;
using namespace M_Function;

void StartMenuMusic() {
    // Cleared before the early return, so it is reset even when the music simply carries on.
    FrmMain::bgmNoLoop = 0;
    if (ProgMain::Os().BgmTimerEnabled()) return;
    PlayBgm(AppPath() + "bgm/bgm1.mid", 0);
    ProgMain::Os().SetBgmTimerEnabled(true);
}

void ModeSelect() {
    FrmMain::scanMode = 0;
    for (;;) {
        StartMenuMusic();
        ResetStage();
        ClearQuestion();
        SetTitle(U"モード選択");
        PrintText(165, 10, U"モード選択", kBlue, 18, kBold);
        PrintText(15, 40, U"１．スキャニングモード", kBlack, 14, kBold);
        PrintText(60, 60, U"４つのゲームを通して脳力を測定するモードです", kBlack, 12, kBold);
        PrintText(15, 90, U"２．プラクティスモード", kBlack, 14, kBold);
        PrintText(60, 110, U"好きなゲームを選んで練習するモードです", kBlack, 12, kBold);
        DrawPicture("pic/frame.gif", 140, 110);
        PrintText(10, 165, U"ゲームモードを選んでください。", kBlack, 12, kBold);
        ShowQuestion();
        for (;;) {
            SetButtonCaption(4, U"1");
            SetButtonCaption(5, U"2");
            SetButtonCaption(14, U"終了");
            SetButtonState(4, kShown);
            SetButtonState(5, kShown);
            SetButtonState(14, kShown);
            ProgMain::WaitForButton();
            if (FrmMain::pressedButton == 14) {
                ConfirmExit();
                continue;
            }
            PlayWave(AppPath() + "wav/wave04.wav", 1);
            if (FrmMain::pressedButton == 4) {
                ProgScan::RunScan();
            } else {
                // Only buttons 4, 5 and 14 are shown, so this branch stands for button 5.
                ProgSelect::PracticeMenu();
            }
            break;
        }
    }
}

}  // namespace ProgMode
