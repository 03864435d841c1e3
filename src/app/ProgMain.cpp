#include "app/FrmMain.h"
#include "app/Program.h"
#include "base/Random.h"
#include "base/Runtime.h"
#include "flow/ProgMode.h"
#include "flow/TitleScreen.h"
#include "tables/Tables.h"
#include "stage/ProgFunction.h"

namespace ProgMain {

namespace {

// The version and our credit follow "Zentrova Ver" with no blank in between.
constexpr char32_t kCaption[] = U"Zentrova Ver0.84 - by the Zentrova team";

[[noreturn]] void Main() {
    Os().SetCaption(kCaption);
    Randomize(Os().ClockSeed());
    // The window's fixed size is the platform's: a 480 x 405 client area.
    InitTables();
    ProgFunction::SetTitle(U"");
    ProgFunction::ResetStage();
    Os().ShowWindow();
    TitleScreen();
    FrmMain::scanMode = 0;
    ProgMode::ModeSelect();
}

}  // namespace

int RunProgram(platform::Platform& os) {
    FrmMain::pressedButton = 0;
    FrmMain::scanMode = 0;
    FrmMain::bgmNoLoop = 0;
    AttachPlatform(os);
    try {
        Main();
    } catch (const ProgramEnd& end) {
        return end.status;
    }
}

}  // namespace ProgMain
