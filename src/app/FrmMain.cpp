#include "app/FrmMain.h"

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

void Form_KeyUp(std::int16_t, std::int16_t) {}

}  // namespace FrmMain
