// Media services: delays, the program folder, sound effects, background music,
// block copies and pictures.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Platform.h"

namespace M_Function {

// Returns after at least ms milliseconds of the tick count, dispatching events all
// the while; 0 or less returns at once.
void WaitMs(std::int32_t ms);
// The program's folder, ending in exactly one separator.
std::string AppPath();
// Plays a wave file: mode 0 loops, above 0 once without waiting, below 0 once and waits.
void PlayWave(const std::string& file, std::int16_t mode);
// Starts file as the looping background music, or stops the music when file is empty.
void PlayBgm(const std::string& file, std::int16_t noLoop);
void BltCopy(platform::Surface source, std::int32_t sourceX, std::int32_t sourceY, std::int32_t width,
             std::int32_t height, platform::Surface destination, std::int32_t destinationX,
             std::int32_t destinationY);
// Loads AppPath + file into PicBack and copies its top-left 460 x height pixels onto
// the canvas at (0, y). A missing picture draws nothing.
void DrawPicture(const std::string& file, std::int16_t y, std::int16_t height);

// The sequencer alias of the background music.
inline constexpr const char* kMusicAlias = "midifile";

}  // namespace M_Function

namespace FrmMain {

// The one-second music tick: restarts a finished piece unless bgmNoLoop is set.
void BGM_Check_Timer();

}  // namespace FrmMain
