#pragma once

namespace ProgMode {

// The home screen: scanning mode, practice mode or Exit. Never returns.
[[noreturn]] void ModeSelect();

// At the start of every menu pass: start the menu music unless it is already looping.
void StartMenuMusic();

}  // namespace ProgMode
