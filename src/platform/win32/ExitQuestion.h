// The exit question: a modal box over the game's window with the information icon,
// the text and two buttons whose words the game sets (はい / いいえ) on a Windows of
// any language, all in the game's face so that the Japanese shows whatever fonts
// the system has. はい is the default button; Escape and the box's close mean いいえ.
#pragma once

#include <string>

#include "platform/win32/WindowsApi.h"

namespace platform {

// Control ids in the box, for its tests.
inline constexpr int kExitQuestionTextId = 100;
inline constexpr int kExitQuestionIconId = 101;

// Runs the box's own modal loop, which goes on dispatching the owner's messages
// (its timers, its paints); true for はい.
bool AskExitQuestion(HWND owner, const std::wstring& text, const std::wstring& title, const wchar_t* face);

}  // namespace platform
