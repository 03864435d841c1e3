#include "platform/audio/PulseLibrary.h"

#include <dlfcn.h>

namespace platform::audio {

bool FindPulseFunctions(const std::function<void*(const char*)>& find, PulseLibrary& pulse, std::string* missing) {
    bool found = true;
#define ZENTROVA_PULSE_FIND(name)                                     \
    pulse.name = reinterpret_cast<decltype(&::name)>(find(#name));    \
    if (pulse.name == nullptr && found) {                             \
        found = false;                                                \
        if (missing != nullptr) *missing = #name;                     \
    }
    ZENTROVA_PULSE_FUNCTIONS(ZENTROVA_PULSE_FIND)
#undef ZENTROVA_PULSE_FIND
    return found;
}

namespace {

const PulseLibrary* Load() {
    // Never closed: libpulse keeps threads and state of its own once used. The
    // versioned name, which the runtime package (libpulse0) has.
    void* library = dlopen("libpulse.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return nullptr;
    static PulseLibrary pulse;
    const bool found = FindPulseFunctions([library](const char* name) { return dlsym(library, name); }, pulse, nullptr);
    return found ? &pulse : nullptr;
}

}  // namespace

const PulseLibrary* Pulse() {
    static const PulseLibrary* const pulse = Load();
    return pulse;
}

}  // namespace platform::audio
