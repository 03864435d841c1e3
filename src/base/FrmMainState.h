// The main window's shared state, which every layer reads and sets.
#pragma once

#include <cstdint>

namespace FrmMain {

// The button mailbox: -1 while a wait is in progress, else the last accepted press.
inline std::int16_t pressedButton = 0;
// 1 in scanning mode, 0 in practice mode.
inline std::int16_t scanMode = 0;
// 0 lets the music tick restart a finished piece.
inline std::int16_t bgmNoLoop = 0;

}  // namespace FrmMain
