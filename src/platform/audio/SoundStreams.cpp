#include "platform/audio/SoundStreams.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioFormat.h"
#include "platform/audio/LibraryMessages.h"
#include "platform/audio/OutputMixer.h"
#include "platform/audio/PulseStreams.h"
#include "platform/audio/SdlLibrary.h"
#include "platform/audio/SdlStream.h"
#include "platform/audio/StreamCloser.h"

namespace platform::audio {

namespace {

// A stream that has played a second of silence (and has nothing more to play) is
// stopped; its last sound has long been heard by then.
constexpr std::uint64_t kQuietFramesBeforeStopping = kDeviceRate;

// The desktop's sound settings show SDL's streams under the game's name and icon.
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

// SDL_AUDIODRIVER naming one of SDL's drivers other than its pulse one (the tests'
// disk and dummy drivers, a user's choice) is followed.
bool SdlDriverChosen() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    return driver != nullptr && *driver != '\0' && std::string_view(driver) != "pulseaudio";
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
    // First the pulse thread, which may be bringing SDL up: it leaves at once
    // otherwise, without waiting for the server.
    pulse_.reset();
    closer_.reset();
    // Closing returns once the callbacks no longer run.
    effects_.reset();
    music_.reset();
    if (sdlAudio_) Sdl()->QuitSubSystem(SDL_INIT_AUDIO);
    if (sdlStarted_) Sdl()->Quit();
}

bool SoundStreams::DeviceThere() {
    if (tried_) return deviceThere_;
    tried_ = true;
    if (!SdlDriverChosen()) {
        OutputMixer* const mixer = &mixer_;
        pulse_ = PulseStreams::Connect(
            {"effects", kEffectBufferFrames, 0, &MixEffectsInto, this,
             [mixer] { return mixer->EffectsQuietFrames() >= kQuietFramesBeforeStopping; }, {}},
            // Two of its buffers held, one asked for at a time: a few wake-ups a second.
            {"music", 2 * kMusicBufferFrames, kMusicBufferFrames, &MixMusicInto, this,
             [mixer] { return mixer->MusicQuietFrames() >= kQuietFramesBeforeStopping; },
             [this] { return musicWanted_.load(); }},
            [this] { SdlInstead(); });
        if (pulse_ != nullptr) {
            deviceThere_ = playsSomewhere_ = true;
            return true;
        }
    }
    deviceThere_ = StartSdl();
    playsSomewhere_ = deviceThere_ && !DriverPlaysNowhere(*Sdl());
    return deviceThere_;
}

bool SoundStreams::StartSdl() {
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
        sdlAudio_ = true;
    }
    if (!sdlAudio_) {
        std::fprintf(stderr, "zentrova: no sound device (%s), playing silently\n", error.c_str());
        return false;
    }
    effects_ = std::move(effects);
    music_ = std::make_unique<SdlStream>("music", kMusicBufferFrames, &MixMusicInto, this);
    OutputMixer* const quiet = &mixer_;
    closer_ = std::make_unique<StreamCloser>(std::vector<StreamCloser::Watched>{
        {effects_.get(), [quiet] { return quiet->EffectsQuietFrames() >= kQuietFramesBeforeStopping; }, {}},
        {music_.get(), [quiet] { return quiet->MusicQuietFrames() >= kQuietFramesBeforeStopping; },
         [this] { return musicWanted_.load(); }},
    });
    closer_->Watch();
    sdlUp_.store(true, std::memory_order_release);
    return true;
}

void SoundStreams::SdlInstead() {
    if (!StartSdl()) return;
    // Music asked for before SDL was up is started here; asked for after, by
    // WantMusic (which sees SDL up): starting a running stream changes nothing.
    if (musicWanted_.load() && music_->Start()) closer_->Watch();
}

void SoundStreams::StartEffects() {
    if (!DeviceThere()) return;
    if (SdlUp()) {
        if (effects_->Start()) closer_->Watch();
    } else if (pulse_ != nullptr) {
        pulse_->Start(PulseStreams::Which::Effects);
    }
}

bool SoundStreams::WantMusic() {
    if (!DeviceThere()) return false;
    musicWanted_ = true;
    if (SdlUp()) {
        if (!music_->Start()) {
            UnwantMusic();
            return false;
        }
        closer_->Watch();
    } else if (pulse_ != nullptr) {
        // Uncorked as soon as the server lets it, and again whenever the server is back.
        pulse_->Start(PulseStreams::Which::Music);
    }
    return true;
}

// The music stream may stop once it has been quiet long enough: the closer (or the
// pulse thread) looks.
void SoundStreams::UnwantMusic() {
    if (!musicWanted_.exchange(false)) return;
    if (SdlUp()) {
        closer_->Watch();
    } else if (pulse_ != nullptr) {
        pulse_->Watch();
    }
}

bool SoundStreams::EffectsRunning() const {
    if (SdlUp()) return effects_->Running();
    return pulse_ != nullptr && pulse_->CountsOf(PulseStreams::Which::Effects).running;
}

bool SoundStreams::MusicRunning() const {
    if (SdlUp()) return music_->Running();
    return pulse_ != nullptr && pulse_->CountsOf(PulseStreams::Which::Music).running;
}

}  // namespace platform::audio
