#include "app/FrmMain.h"

#include "app/Program.h"
#include "base/Runtime.h"
#include "media/M_Function.h"
#include "stage/ProgFunction.h"

namespace FrmMain {

void cmd_Click(std::int16_t Index) {
    // Only a wait (mailbox at -1) takes a press, and only the first one.
    if (pressedButton < 0 || pressedButton > 14) pressedButton = Index;
}

void Form_QueryUnload(std::int16_t& Cancel, std::int16_t UnloadMode) {
    if (UnloadMode == kUnloadByCode) return;
    if (!ProgFunction::ConfirmExit()) Cancel = -1;
}

}  // namespace FrmMain

namespace ProgMain {

namespace {

class FrmMainEvents final : public platform::EventSink {
public:
    void OnButtonClick(int index) override {
        RunHandler([index] { FrmMain::cmd_Click(static_cast<std::int16_t>(index)); });
    }
    bool OnCloseRequest(int unloadMode) override {
        std::int16_t cancel = 0;
        RunHandler([&] { FrmMain::Form_QueryUnload(cancel, static_cast<std::int16_t>(unloadMode)); });
        // An ending program keeps its window until it has unwound.
        return cancel != 0 || Ending();
    }
    void OnBgmTimerTick() override { RunHandler([] { FrmMain::BGM_Check_Timer(); }); }
};

FrmMainEvents events;

}  // namespace

void AttachPlatform(platform::Platform& os) { UsePlatform(os, events); }

}  // namespace ProgMain
