#include "platform/audio/AlsaMessages.h"

#include <dlfcn.h>

namespace platform::audio {

namespace {

// snd_lib_error_handler_t from <alsa/error.h>; SDL loads the library at run time, so
// the game does the same rather than link it.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format,
                                  ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler handler);

void Drop(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void SilenceAlsaMessages() {
    // Kept open for the life of the program: the handler lives in the library that
    // SDL opens by the same name.
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (library == nullptr) return;
    if (auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(library, "snd_lib_error_set_handler"))) set(&Drop);
}

}  // namespace platform::audio
