/*
 * Opens FluidSynth at run time and looks up its functions by name into one table that callers
 * share.
 */
#include "platform/audio/FluidSynthLibrary.h"

#include <dlfcn.h>

#include <optional>

namespace platform::audio {

namespace {

// Debian's libfluidsynth3.
constexpr const char* kLibraryName = "libfluidsynth.so.3";

struct Loaded {
    std::optional<FluidSynthLibrary> functions;
    std::string why;
};

Loaded Load() {
    Loaded loaded;
    // Never closed: FluidSynth keeps state of its own (its sample cache) for the
    // program's life.
    void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        loaded.why = dlerror();
        return loaded;
    }
    FluidSynthLibrary functions{};
    bool found = true;
// The type of each pointer comes from the function's declaration, the symbol from its name. Once
// found is false it stays so, and why keeps the first missing name.
#define ZENTROVA_FLUIDSYNTH_FIND(name)                                            \
    functions.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name)); \
    if (functions.name == nullptr && found) {                                     \
        found = false;                                                            \
        loaded.why = std::string(kLibraryName) + " has no " #name;                \
    }
    ZENTROVA_FLUIDSYNTH_FUNCTIONS(ZENTROVA_FLUIDSYNTH_FIND)
#undef ZENTROVA_FLUIDSYNTH_FIND
    if (found) loaded.functions = functions;
    return loaded;
}

}  // namespace

const FluidSynthLibrary* LoadFluidSynth(std::string* why) {
    // Load runs once, even when threads race here; a failure is kept too, so later calls repeat
    // its reason without trying again.
    static const Loaded loaded = Load();
    if (why != nullptr) *why = loaded.why;
    return loaded.functions ? &*loaded.functions : nullptr;
}

}  // namespace platform::audio
