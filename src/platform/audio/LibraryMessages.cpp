#include "platform/audio/LibraryMessages.h"

#include <dlfcn.h>

namespace platform::audio {

namespace {

// snd_lib_error_handler_t from <alsa/error.h>.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format,
                                  ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler handler);
void DropAlsa(const char*, int, const char*, int, const char*, ...) {}

// g_log_set_handler and g_log_remove_handler from <glib.h>.
using GLibLogHandler = void (*)(const char* domain, int level, const char* message, void* data);
using SetGLibLogHandler = unsigned (*)(const char* domain, int levels, GLibLogHandler handler, void* data);
using RemoveGLibLogHandler = void (*)(const char* domain, unsigned handler);
constexpr int kGLibCriticalAndWarning = (1 << 3) | (1 << 4);  // G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING
void DropGLib(const char*, int, const char*, void*) {}

// The library itself, kept open for the life of the program: it is the one that
// SDL and FluidSynth use under the same name.
void* Library(const char* name) { return dlopen(name, RTLD_NOW | RTLD_GLOBAL); }

template <typename Function>
Function Find(const char* library, const char* name) {
    void* handle = Library(library);
    return handle == nullptr ? nullptr : reinterpret_cast<Function>(dlsym(handle, name));
}

}  // namespace

void SilenceAlsaMessages() {
    if (auto set = Find<SetAlsaErrorHandler>("libasound.so.2", "snd_lib_error_set_handler")) set(&DropAlsa);
}

QuietGLibLog::QuietGLibLog() {
    if (auto set = Find<SetGLibLogHandler>("libglib-2.0.so.0", "g_log_set_handler"))
        handler_ = set(nullptr, kGLibCriticalAndWarning, &DropGLib, nullptr);
}

QuietGLibLog::~QuietGLibLog() {
    if (handler_ == 0) return;
    if (auto remove = Find<RemoveGLibLogHandler>("libglib-2.0.so.0", "g_log_remove_handler")) remove(nullptr, handler_);
}

}  // namespace platform::audio
