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

std::string NameFor(const std::shared_ptr<const std::string>& bytes) {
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

std::shared_ptr<const std::string> BytesNamed(const char* name) {
    const std::lock_guard<std::mutex> guard(namesLock);
    for (const NamedBytes& named : names)
        if (named.name == name) return named.bytes.lock();
    return nullptr;
}

// FluidSynth's file callbacks over the bytes. Each open holds the bytes until its close.
struct OpenBytes {
    std::shared_ptr<const std::string> bytes;
    fluid_long_long_t position = 0;

    fluid_long_long_t Size() const { return static_cast<fluid_long_long_t>(bytes->size()); }
};

void* Open(const char* name) {
    auto bytes = BytesNamed(name);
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

}  // namespace

bool LoadSoundFontFromMemory(fluid_synth_t* synth, std::shared_ptr<const std::string> bytes) {
    const FluidSynthLibrary* fluid = LoadFluidSynth();
    // FluidSynth takes a new loader only into a synthesiser without a soundfont.
    if (fluid == nullptr || synth == nullptr || bytes == nullptr || fluid->fluid_synth_sfcount(synth) != 0) return false;
    fluid_sfloader_t* loader = fluid->new_fluid_defsfloader(fluid->fluid_synth_get_settings(synth));
    if (loader == nullptr) return false;
    fluid->fluid_sfloader_set_callbacks(loader, &Open, &Read, &Seek, &Tell, &Close);
    fluid->fluid_synth_add_sfloader(synth, loader);  // tried first; the synthesiser frees it
    const std::string name = NameFor(bytes);
    // Bytes FluidSynth cannot read are offered to libinstpatch too, which complains
    // in GLib's log; the caller says what matters itself.
    const QuietGLibLog quiet;
    return fluid->fluid_synth_sfload(synth, name.c_str(), 1) != FLUID_FAILED;
}

}  // namespace platform::audio
