/*
 * Shows the title picture with its own music until Start is pressed; Exit raises a question and
 * the wait resumes if that returns. Music and timer are switched off on leaving, so that
 * StartMenuMusic later finds the timer off and starts the menu piece.
 */
#include "flow/TitleScreen.h"

#include "base/FrmMainState.h"
#include "base/Runtime.h"
#include "media/M_Function.h"
#include "stage/ProgFunction.h"

namespace ProgMain {

using namespace ProgFunction;
using namespace M_Function;

void TitleScreen() {
    SetTitle(U"");
    PlayBgm("", 0);
    Os().SetBgmTimerEnabled(false);
    ResetStage();
    DrawPicture("pic/title.gif", 0, 250);
    ShowQuestion();
    FrmMain::bgmNoLoop = 0;
    PlayBgm(AppPath() + "bgm/bgm2.mid", 0);
    Os().SetBgmTimerEnabled(true);
    SetButtonCaption(12, U"スタート");
    SetButtonCaption(14, U"終了");
    SetButtonState(12, kShown);
    SetButtonState(14, kShown);
    for (;;) {
        WaitForButton();
        if (FrmMain::pressedButton != 14) break;
        ConfirmExit();
    }
    PlayBgm("", 0);
    Os().SetBgmTimerEnabled(false);
    PlayWave(AppPath() + "wav/wave04.wav", 1);
}

}  // namespace ProgMain
