// Stage operations and the common screens that every game shares.
#pragma once

#include <cstdint>

#include "base/Text.h"
#include "platform/Platform.h"

namespace ProgFunction {

using ProgMain::Text;

inline constexpr std::int32_t kBlack = 0x000000;
inline constexpr std::int32_t kRed = 0x0000FF;
inline constexpr std::int32_t kBlue = 0xFF0000;
inline constexpr std::int32_t kWhite = 0xFFFFFF;
inline constexpr std::int16_t kBold = 1;

// Button states for SetButtonState.
inline constexpr std::int16_t kShown = 0;
inline constexpr std::int16_t kHidden = 1;
inline constexpr std::int16_t kDisabled = 2;

bool SetTitle(const Text& title);
bool ResetStage();
bool ClearQuestion();
bool ShowQuestion();
bool SetButtonCaption(std::int16_t index, const Text& caption);
bool SetButtonState(std::int16_t index, std::int16_t state);
bool PrintText(std::int16_t x, std::int16_t y, const Text& text, std::int32_t colour, std::int16_t size,
               std::int16_t style);
// A filled box on the canvas from (x1, y1) to (x2, y2), both corners included.
void FillCanvasBox(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::int32_t colour);
// The same two drawing operations on another surface, such as the picture holder.
bool PrintTextOn(platform::Surface surface, std::int16_t x, std::int16_t y, const Text& text, std::int32_t colour,
                 std::int16_t size, std::int16_t style);
void FillBoxOn(platform::Surface surface, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
               std::int32_t colour);
bool ShowTimer(std::int32_t count);
// False when the player answers No; Yes ends the program.
bool ConfirmExit();

// The common screens.
bool CountDown();
bool ShowRules(const Text& title, const Text& line1, const Text& line2, const Text& line3, const Text& line4,
               const Text& line5, const Text& line6, std::int16_t seconds, std::int16_t count);
bool ShowResult(std::int16_t correctCount, std::int16_t secondsLeft, std::int16_t points, const Text& gradeText,
                std::int16_t commentLevel);

}  // namespace ProgFunction
