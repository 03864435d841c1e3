#include "platform/audio/SdlStream.h"

#include <cstdlib>
#include <string_view>
#include <utility>

#include "platform/audio/AudioFormat.h"
#include "platform/audio/SdlLibrary.h"

namespace platform::audio {

namespace {

// The disk driver writes every device into the one file SDL_DISKAUDIOFILE names,
// each open truncating it; each stream gets its own file beside it instead. Called
// on the thread that opens the streams.
void PointDiskDriverAt(const std::string& name) {
    const char* driver = Sdl()->GetCurrentAudioDriver();
    if (driver == nullptr || std::string_view(driver) != "disk") return;
    static std::string base;
    static std::string pointed;  // what was set here last; anything else is the user's
    const char* file = std::getenv("SDL_DISKAUDIOFILE");
    if (file == nullptr) {
        base = "sdlaudio.raw";
    } else if (pointed != file) {
        base = file;
    }
    pointed = base + "." + name;
    setenv("SDL_DISKAUDIOFILE", pointed.c_str(), 1);
}

}  // namespace

void SdlStream::Callback(void* binding, unsigned char* stream, int length) {
    const auto* bound = static_cast<const Binding*>(binding);
    bound->fill(bound->context, reinterpret_cast<std::int16_t*>(stream),
                static_cast<std::size_t>(length) / (2 * kDeviceChannels));
}

SdlStream::SdlStream(std::string name, int bufferFrames, Fill fill, void* context)
    : name_(std::move(name)), bufferFrames_(bufferFrames), binding_{fill, context} {}

SdlStream::~SdlStream() {
    CloseIf([] { return true; });
}

bool SdlStream::Start(std::string* error) {
    const std::lock_guard<std::mutex> guard(lock_);
    if (device_ != 0) return true;
    PointDiskDriverAt(name_);
    SDL_AudioSpec wanted{};
    wanted.freq = kDeviceRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kDeviceChannels;
    wanted.samples = static_cast<Uint16>(bufferFrames_);
    wanted.callback = &Callback;
    wanted.userdata = &binding_;
    // Exactly this format, or SDL converts for the hardware: the mixer's fades,
    // buffer and effects are all counted in it.
    device_ = Sdl()->OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device_ == 0) {
        if (error != nullptr) *error = Sdl()->GetError();
        return false;
    }
    Sdl()->PauseAudioDevice(device_, 0);
    return true;
}

bool SdlStream::CloseIf(const std::function<bool()>& quiet) {
    SDL_AudioDeviceID closing = 0;
    {
        const std::lock_guard<std::mutex> guard(lock_);
        if (device_ == 0 || !quiet()) return false;
        closing = std::exchange(device_, 0);
        // Returns once the callback is out and keeps it from running again, so that a
        // device opened by Start meanwhile is the only one that calls it.
        Sdl()->PauseAudioDevice(closing, 1);
    }
    Sdl()->CloseAudioDevice(closing);
    return true;
}

bool SdlStream::Running() const {
    const std::lock_guard<std::mutex> guard(lock_);
    return device_ != 0;
}

}  // namespace platform::audio
