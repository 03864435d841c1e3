/*
 * Holds the platform the game runs on and passes its window events to FrmMain's handlers.
 * Sequential code blocks in PumpEvents while handlers run inside that wait, and the two sides meet
 * in pressedButton and the ending flag. A handler that ends the program only sets the flag;
 * PumpEvents throws ProgramEnd after the dispatch has returned. AttachPlatform has to come before
 * any use of Os.
 */
#include "app/Runtime.h"

#include "app/FrmMain.h"

namespace ProgMain {

namespace {

platform::Platform* currentPlatform = nullptr;
int handlerDepth = 0;
bool ending = false;
std::uint32_t exitQuestionOpenMs = 0;

// Runs a handler with the knowledge that it is inside the event dispatch; once the
// program is ending, no further handler runs.
template <class Handler>
void RunHandler(Handler handler) {
    if (ending) return;
    // A count rather than a flag: when a handler runs within another, leaving the inner one still
    // marks the outer as active.
    ++handlerDepth;
    handler();
    --handlerDepth;
}

class FrmMainEvents final : public platform::EventSink {
public:
    void OnButtonClick(int index) override {
        RunHandler([index] { FrmMain::cmd_Click(static_cast<std::int16_t>(index)); });
    }
    bool OnCloseRequest(int unloadMode) override {
        std::int16_t cancel = 0;
        RunHandler([&] { FrmMain::Form_QueryUnload(cancel, static_cast<std::int16_t>(unloadMode)); });
        // An ending program keeps its window until it has unwound.
        return cancel != 0 || ending;
    }
    void OnBgmTimerTick() override { RunHandler([] { FrmMain::BGM_Check_Timer(); }); }
    void OnKeyUp(int keyCode, int shift) override {
        RunHandler([=] { FrmMain::Form_KeyUp(static_cast<std::int16_t>(keyCode), static_cast<std::int16_t>(shift)); });
    }
};

FrmMainEvents events;

}  // namespace

platform::Platform& Os() { return *currentPlatform; }

void AttachPlatform(platform::Platform& os) {
    currentPlatform = &os;
    handlerDepth = 0;
    ending = false;
    exitQuestionOpenMs = 0;
    os.SetEventSink(&events);
}

void EndProgram() {
    ending = true;
    // Inside a handler this returns normally, so the handler's remaining code still runs.
    if (handlerDepth == 0) throw ProgramEnd{0};
}

void PumpEvents(std::int32_t timeoutMs) {
    Os().WaitForEvents(timeoutMs);
    if (ending) throw ProgramEnd{0};
}

std::uint32_t ExitQuestionOpenMs() { return exitQuestionOpenMs; }

void AddExitQuestionOpenMs(std::uint32_t ms) { exitQuestionOpenMs += ms; }

std::int16_t WaitForButton() {
    FrmMain::pressedButton = -1;
    while (FrmMain::pressedButton == -1) PumpEvents(-1);
    return FrmMain::pressedButton;
}

}  // namespace ProgMain
