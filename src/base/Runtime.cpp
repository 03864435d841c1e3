/*
 * Keeps the current platform, the handler depth and the ending flag that link blocking game code
 * to event handlers. Waits go through PumpEvents, which turns an ending recorded by a handler into
 * a ProgramEnd exception. UsePlatform sets the state up and has to run first.
 */
#include "base/Runtime.h"

#include "base/FrmMainState.h"

namespace ProgMain {

namespace {

platform::Platform* currentPlatform = nullptr;
int handlerDepth = 0;
bool ending = false;
std::uint32_t exitQuestionOpenMs = 0;

}  // namespace

platform::Platform& Os() { return *currentPlatform; }

void UsePlatform(platform::Platform& os, platform::EventSink& events) {
    currentPlatform = &os;
    handlerDepth = 0;
    ending = false;
    exitQuestionOpenMs = 0;
    os.SetEventSink(&events);
}

void RunHandler(const std::function<void()>& handler) {
    if (ending) return;
    ++handlerDepth;
    handler();
    --handlerDepth;
}

bool Ending() { return ending; }

void EndProgram() {
    ending = true;
    if (handlerDepth == 0) throw ProgramEnd{0};
}

void PumpEvents(std::int32_t timeoutMs) {
    Os().WaitForEvents(timeoutMs);
    if (ending) throw ProgramEnd{0};
}

std::uint32_t ExitQuestionOpenMs() { return exitQuestionOpenMs; }

void AddExitQuestionOpenMs(std::uint32_t ms) { exitQuestionOpenMs += ms; }

std::int16_t WaitForButton() {
    // Cleared before pumping, so a press left from earlier, say 3, cannot end this wait.
    FrmMain::pressedButton = -1;
    while (FrmMain::pressedButton == -1) PumpEvents(-1);
    return FrmMain::pressedButton;
}

}  // namespace ProgMain
