// The main window's shared state and event handlers.
#pragma once

#include <cstdint>

namespace FrmMain {

// The button mailbox: -1 while a wait is in progress, else the last accepted press.
inline std::int16_t pressedButton = 0;
// 1 in scanning mode, 0 in practice mode.
inline std::int16_t scanMode = 0;
// 0 lets the music tick restart a finished piece.
inline std::int16_t bgmNoLoop = 0;

void cmd_Click(std::int16_t Index);
void Form_QueryUnload(std::int16_t& Cancel, std::int16_t UnloadMode);
void Form_KeyUp(std::int16_t KeyCode, std::int16_t Shift);
void BGM_Check_Timer();  // media/BgmCheckTimer.cpp

// Close requests by the program's own code (never made; the game ends through the
// exit question).
inline constexpr std::int16_t kUnloadByCode = 1;

}  // namespace FrmMain
