// The platform the game runs on, the event pump the waits use, and the way the
// program ends: the exit question's Yes unwinds the sequential code back to
// RunProgram, never through the window system's own event dispatch.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/Platform.h"

namespace ProgMain {

platform::Platform& Os();
// Makes os the platform and events the sink of its events; resets the record of an
// ending.
void UsePlatform(platform::Platform& os, platform::EventSink& events);
// Runs an event handler as one inside the window system's dispatch; once the
// program is ending, no further handler runs.
void RunHandler(const std::function<void()>& handler);
bool Ending();

// Thrown to unwind to RunProgram when the player has chosen to end the game.
struct ProgramEnd {
    int status = 0;
};

// Ends the program at once: from sequential code by unwinding; from inside an event
// handler by recording the decision for the pump to act on when it returns.
void EndProgram();

// Dispatches window events, blocking until one arrives or timeoutMs has passed
// (negative: until an event). Unwinds when a handler ended the program.
void PumpEvents(std::int32_t timeoutMs);

// Milliseconds the exit question has been open since the platform was attached
// (wrapping like the tick count). A timed game charges none of them to its budget.
std::uint32_t ExitQuestionOpenMs();
void AddExitQuestionOpenMs(std::uint32_t ms);

// Waits until a button is pressed; the index stays in pressedButton.
std::int16_t WaitForButton();

}  // namespace ProgMain
