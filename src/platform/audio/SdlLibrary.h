// SDL 2, reached at run time. The game links nothing of it: Debian's SDL pulls in
// some thirty libraries of its own (sound servers, X11 and Wayland helpers, codecs),
// and loading them is left until the sound starts, after the window's first picture.
#pragma once

#include <SDL.h>

namespace platform::audio {

struct SdlLibrary {
    decltype(&SDL_SetHint) SetHint;
    decltype(&SDL_Init) Init;
    decltype(&SDL_Quit) Quit;
    decltype(&SDL_InitSubSystem) InitSubSystem;
    decltype(&SDL_QuitSubSystem) QuitSubSystem;
    decltype(&SDL_GetError) GetError;
    decltype(&SDL_LogSetOutputFunction) LogSetOutputFunction;
    decltype(&SDL_GetCurrentAudioDriver) GetCurrentAudioDriver;
    decltype(&SDL_OpenAudioDevice) OpenAudioDevice;
    decltype(&SDL_PauseAudioDevice) PauseAudioDevice;
    decltype(&SDL_CloseAudioDevice) CloseAudioDevice;
    // For reading wave files.
    decltype(&SDL_RWFromConstMem) RWFromConstMem;
    decltype(&SDL_LoadWAV_RW) LoadWAV_RW;
    decltype(&SDL_FreeWAV) FreeWAV;
    decltype(&SDL_BuildAudioCVT) BuildAudioCVT;
    decltype(&SDL_ConvertAudio) ConvertAudio;
};

// SDL's functions, loaded at the first call and kept for the program's life; null
// when the library (or one of these functions) is not on the system.
const SdlLibrary* Sdl();

}  // namespace platform::audio
