/*
 * Opens the SDL 2 shared library and fills one static table of function pointers by symbol name,
 * all or nothing.
 */
#include "platform/audio/SdlLibrary.h"

#include <dlfcn.h>

namespace platform::audio {

namespace {

// The pointer type is deduced from the field passed in, so name and field must belong together:
// the compiler can't check the string.
template <typename Function>
bool Find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

const SdlLibrary* Load() {
    // RTLD_NOW makes an unresolved symbol fail here, not at a later call. The handle stays open
    // because the table points into the library.
    void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return nullptr;
    static SdlLibrary sdl;
    // The chain stops at the first missing name, leaving later fields null. A field added to
    // SdlLibrary needs its lookup here.
    const bool found = Find(library, "SDL_SetHint", sdl.SetHint) && Find(library, "SDL_Init", sdl.Init) &&
                       Find(library, "SDL_Quit", sdl.Quit) && Find(library, "SDL_InitSubSystem", sdl.InitSubSystem) &&
                       Find(library, "SDL_QuitSubSystem", sdl.QuitSubSystem) &&
                       Find(library, "SDL_GetError", sdl.GetError) &&
                       Find(library, "SDL_LogSetOutputFunction", sdl.LogSetOutputFunction) &&
                       Find(library, "SDL_GetCurrentAudioDriver", sdl.GetCurrentAudioDriver) &&
                       Find(library, "SDL_OpenAudioDevice", sdl.OpenAudioDevice) &&
                       Find(library, "SDL_PauseAudioDevice", sdl.PauseAudioDevice) &&
                       Find(library, "SDL_CloseAudioDevice", sdl.CloseAudioDevice) &&
                       Find(library, "SDL_RWFromConstMem", sdl.RWFromConstMem) &&
                       Find(library, "SDL_LoadWAV_RW", sdl.LoadWAV_RW) && Find(library, "SDL_FreeWAV", sdl.FreeWAV) &&
                       Find(library, "SDL_BuildAudioCVT", sdl.BuildAudioCVT) &&
                       Find(library, "SDL_ConvertAudio", sdl.ConvertAudio);
    return found ? &sdl : nullptr;
}

}  // namespace

const SdlLibrary* Sdl() {
    // Initialised once even if threads race; a null result is kept too, without another try.
    static const SdlLibrary* const sdl = Load();
    return sdl;
}

}  // namespace platform::audio
