#include "platform/audio/SoundStreams.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioFormat.h"
#include "platform/audio/LibraryMessages.h"
#include "platform/audio/OutputMixer.h"
#include "platform/audio/SdlLibrary.h"
#include "platform/audio/SdlStream.h"
#include "platform/audio/StreamCloser.h"

namespace platform::audio {

namespace {

// A stream that has played a second of silence (and has nothing more to play) is
// closed; its last sound has long been heard by then.
constexpr std::uint64_t kQuietFramesBeforeClosing = kDeviceRate;

// The desktop's sound settings show the streams under the game's name and icon.
void NameTheStreams(const SdlLibrary& sdl) {
    sdl.SetHint(SDL_HINT_APP_NAME, "Zentrova");
    sdl.SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "Zentrova");
    // SDL has no hint for the icon; PulseAudio (and PipeWire's pulse server) take the
    // client's properties from the environment. One set by the user wins.
    setenv("PULSE_PROP_application.icon_name", "zentrova", 0);
}

bool DriverPlaysNowhere(const SdlLibrary& sdl) {
    const char* driver = sdl.GetCurrentAudioDriver();
    return driver != nullptr && std::string_view(driver) == "dummy";
}

}  // namespace

void SoundStreams::MixMusicInto(void* self, std::int16_t* out, std::size_t frames) {
    static_cast<SoundStreams*>(self)->mixer_.MixMusic(out, frames);
}

void SoundStreams::MixEffectsInto(void* self, std::int16_t* out, std::size_t frames) {
    static_cast<SoundStreams*>(self)->mixer_.MixEffects(out, frames);
}

SoundStreams::SoundStreams(OutputMixer& mixer) : mixer_(mixer) {}

SoundStreams::~SoundStreams() {
    closer_.reset();
    // Closing returns once the callbacks no longer run.
    effects_.reset();
    music_.reset();
    if (deviceThere_) Sdl()->QuitSubSystem(SDL_INIT_AUDIO);
    if (sdlStarted_) Sdl()->Quit();
}

bool SoundStreams::DeviceThere() {
    if (tried_) return deviceThere_;
    tried_ = true;
    const SdlLibrary* const sdl = Sdl();
    if (sdl == nullptr) {
        std::fprintf(stderr, "zentrova: no sound device (SDL 2 is not installed), playing silently\n");
        return false;
    }
    // SDL's own SIGINT/SIGTERM handlers would swallow the signals that end the program.
    sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    NameTheStreams(*sdl);
    // The game says what matters in lines of its own; SDL's log (the disk driver's
    // warnings, for one) goes nowhere.
    sdl->LogSetOutputFunction([](void*, int, SDL_LogPriority, const char*) {}, nullptr);
    SilenceAlsaMessages();
    if (sdl->Init(0) != 0) {
        std::fprintf(stderr, "zentrova: sound disabled: %s\n", sdl->GetError());
        return false;
    }
    sdlStarted_ = true;
    std::string error;
    auto effects = std::make_unique<SdlStream>("effects", kEffectBufferFrames, &MixEffectsInto, this);
    // The effects stream is opened once now to know whether there is a device; it
    // closes again when it has been quiet a while.
    if (sdl->InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = sdl->GetError();
    } else if (!effects->Start(&error)) {
        sdl->QuitSubSystem(SDL_INIT_AUDIO);
    } else {
        deviceThere_ = true;
    }
    if (!deviceThere_) {
        std::fprintf(stderr, "zentrova: no sound device (%s), playing silently\n", error.c_str());
        return false;
    }
    playsSomewhere_ = !DriverPlaysNowhere(*sdl);
    effects_ = std::move(effects);
    music_ = std::make_unique<SdlStream>("music", kMusicBufferFrames, &MixMusicInto, this);
    OutputMixer* const quiet = &mixer_;
    closer_ = std::make_unique<StreamCloser>(std::vector<StreamCloser::Watched>{
        {effects_.get(), [quiet] { return quiet->EffectsQuietFrames() >= kQuietFramesBeforeClosing; }, {}},
        {music_.get(), [quiet] { return quiet->MusicQuietFrames() >= kQuietFramesBeforeClosing; },
         [this] { return musicWanted_.load(); }},
    });
    closer_->Watch();
    return true;
}

void SoundStreams::StartEffects() {
    if (DeviceThere() && effects_->Start()) closer_->Watch();
}

bool SoundStreams::WantMusic() {
    if (!DeviceThere()) return false;
    musicWanted_ = true;
    if (!music_->Start()) {
        UnwantMusic();
        return false;
    }
    closer_->Watch();
    return true;
}

// The music stream may close once it has been quiet long enough: the closer looks.
void SoundStreams::UnwantMusic() {
    if (musicWanted_.exchange(false) && closer_ != nullptr) closer_->Watch();
}

bool SoundStreams::EffectsRunning() const { return effects_ != nullptr && effects_->Running(); }

bool SoundStreams::MusicRunning() const { return music_ != nullptr && music_->Running(); }

}  // namespace platform::audio
