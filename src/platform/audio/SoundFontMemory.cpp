#include "platform/audio/SoundFontMemory.h"

#include <limits.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "platform/audio/FluidSynthLibrary.h"
#include "platform/audio/LibraryMessages.h"

namespace platform::audio {

namespace {

using Shared = std::shared_ptr<const std::string>;

// FluidSynth knows a soundfont by the name given to fluid_synth_sfload and opens it
// by that name again whenever it loads samples. Each set of bytes gets a name of its
// own, by which the open callback finds them; a name is never given to other bytes.
// It is longer than any path the kernel takes, so FluidSynth's other loaders (tried
// after ours, and when ours refuses the bytes) and its sample cache (which asks for
// the file's time) are refused at once, without looking at the file system.
struct NamedBytes {
    std::string name;
    std::weak_ptr<const std::string> bytes;
};

std::mutex namesLock;
std::vector<NamedBytes> names;
unsigned long long lastNameNumber = 0;

std::string NameFor(const Shared& bytes) {
    const std::lock_guard<std::mutex> guard(namesLock);
    std::erase_if(names, [](const NamedBytes& named) { return named.bytes.expired(); });
    for (const NamedBytes& named : names)
        if (named.bytes.lock() == bytes) return named.name;
    char number[32];
    std::snprintf(number, sizeof number, "soundfont in memory %llu ", ++lastNameNumber);
    std::string name(number);
    name.resize(PATH_MAX + 1, '.');
    names.push_back({name, bytes});
    return name;
}

Shared BytesNamed(const char* name) {
    const std::lock_guard<std::mutex> guard(namesLock);
    for (const NamedBytes& named : names)
        if (named.name == name) return named.bytes.lock();
    return nullptr;
}

// FluidSynth's file callbacks over the bytes. Each open holds the bytes until its close.
struct OpenBytes {
    Shared bytes;
    fluid_long_long_t position = 0;

    fluid_long_long_t Size() const { return static_cast<fluid_long_long_t>(bytes->size()); }
};

void* Open(const char* name) {
    Shared bytes = BytesNamed(name);
    return bytes == nullptr ? nullptr : new (std::nothrow) OpenBytes{std::move(bytes)};
}

int Read(void* buffer, fluid_long_long_t count, void* handle) {
    auto& file = *static_cast<OpenBytes*>(handle);
    if (count < 0 || count > file.Size() - file.position) return FLUID_FAILED;
    if (count > 0) std::memcpy(buffer, file.bytes->data() + file.position, static_cast<std::size_t>(count));
    file.position += count;
    return FLUID_OK;
}

int Seek(void* handle, fluid_long_long_t offset, int origin) {
    auto& file = *static_cast<OpenBytes*>(handle);
    fluid_long_long_t from = 0;
    if (origin == SEEK_CUR) {
        from = file.position;
    } else if (origin == SEEK_END) {
        from = file.Size();
    } else if (origin != SEEK_SET) {
        return FLUID_FAILED;
    }
    // Within the bytes only, as FluidSynth asks of a seek.
    if (offset < -from || offset > file.Size() - from) return FLUID_FAILED;
    file.position = from + offset;
    return FLUID_OK;
}

fluid_long_long_t Tell(void* handle) { return static_cast<OpenBytes*>(handle)->position; }

int Close(void* handle) {
    delete static_cast<OpenBytes*>(handle);
    return FLUID_OK;
}

// A synthesiser loads samples on demand, and a sample it cannot load takes it down
// while it renders; so each synthesiser keeps the bytes it was last given, for as
// long as it lives. The keeper is a loader tried first that loads nothing itself: it
// takes the bytes by their name, and FluidSynth frees it with the synthesiser.
thread_local unsigned long long keeperCallsOnThisThread = 0;

fluid_sfont_t* Keep(fluid_sfloader_t* keeper, const char* name) {
    ++keeperCallsOnThisThread;
    if (Shared bytes = BytesNamed(name)) *static_cast<Shared*>(LoadFluidSynth()->fluid_sfloader_get_data(keeper)) = bytes;
    return nullptr;  // the next loader, ours over the bytes, loads the soundfont
}

void FreeKeeper(fluid_sfloader_t* keeper) {
    const FluidSynthLibrary* fluid = LoadFluidSynth();
    delete static_cast<Shared*>(fluid->fluid_sfloader_get_data(keeper));
    fluid->delete_fluid_sfloader(keeper);
}

// Our two loaders, put first in the synthesiser; false if FluidSynth has no memory
// for them.
bool AddLoaders(const FluidSynthLibrary& fluid, fluid_synth_t* synth) {
    fluid_sfloader_t* loader = fluid.new_fluid_defsfloader(fluid.fluid_synth_get_settings(synth));
    if (loader == nullptr) return false;
    fluid.fluid_sfloader_set_callbacks(loader, &Open, &Read, &Seek, &Tell, &Close);
    fluid.fluid_synth_add_sfloader(synth, loader);  // the synthesiser frees it
    fluid_sfloader_t* keeper = fluid.new_fluid_sfloader(&Keep, &FreeKeeper);
    Shared* kept = new (std::nothrow) Shared;
    if (keeper == nullptr || kept == nullptr) {
        if (keeper != nullptr) fluid.delete_fluid_sfloader(keeper);
        delete kept;
        return false;
    }
    fluid.fluid_sfloader_set_data(keeper, kept);
    fluid.fluid_synth_add_sfloader(synth, keeper);  // before the other
    return true;
}

}  // namespace

bool LoadSoundFontFromMemory(fluid_synth_t* synth, std::shared_ptr<const std::string> bytes) {
    const FluidSynthLibrary* fluid = LoadFluidSynth();
    // FluidSynth takes new loaders only into a synthesiser without a soundfont.
    if (fluid == nullptr || synth == nullptr || bytes == nullptr || fluid->fluid_synth_sfcount(synth) != 0) return false;
    const std::string name = NameFor(bytes);
    // Bytes FluidSynth cannot read are offered to libinstpatch too, which complains
    // in GLib's log; the caller says what matters itself.
    const QuietGLibLog quiet;
    // A synthesiser given our loaders by an earlier call reads the bytes with them at
    // once; only one that has none gets them, so that loaders do not pile up in a
    // synthesiser given soundfont after soundfont.
    const unsigned long long keeperCallsBefore = keeperCallsOnThisThread;
    if (fluid->fluid_synth_sfload(synth, name.c_str(), 1) != FLUID_FAILED) return true;
    if (keeperCallsOnThisThread != keeperCallsBefore) return false;  // ours read them and refused
    return AddLoaders(*fluid, synth) && fluid->fluid_synth_sfload(synth, name.c_str(), 1) != FLUID_FAILED;
}

}  // namespace platform::audio
