// The main window's event handlers (its shared state is in base/FrmMainState.h; the
// music tick BGM_Check_Timer is with the music in media/).
#pragma once

#include <cstdint>

#include "base/FrmMainState.h"

namespace FrmMain {

void cmd_Click(std::int16_t Index);
void Form_QueryUnload(std::int16_t& Cancel, std::int16_t UnloadMode);

// Close requests by the program's own code (never made; the game ends through the
// exit question).
inline constexpr std::int16_t kUnloadByCode = 1;

}  // namespace FrmMain
