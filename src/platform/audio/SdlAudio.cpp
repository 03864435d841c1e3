#include "platform/audio/SdlAudio.h"

#include <dirent.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <thread>
#include <utility>

#include "platform/MissingFile.h"
#include "platform/RegularFile.h"
#include "platform/audio/AudioFormat.h"
#include "platform/audio/FluidMusic.h"
#include "platform/audio/LibraryMessages.h"
#include "platform/MusicPiece.h"
#include "platform/audio/OutputMixer.h"
#include "platform/audio/SdlLibrary.h"
#include "platform/audio/SdlStream.h"
#include "platform/audio/StreamCloser.h"
#include "platform/audio/WaveDecoder.h"

namespace platform {

namespace {

using audio::kDeviceRate;

// The game's sounds are under 100 KB each.
constexpr std::uintmax_t kMaxWaveBytes = 1u << 20;
// About 740 ms of music rendered ahead: two of the music stream's buffers and a
// block of the synthesiser's, so that the stream never finds it short.
constexpr std::size_t kMusicRingFrames = 32768;
// A stream that has played a second of silence (and has nothing more to play) is
// closed; its last sound has long been heard by then.
constexpr std::uint64_t kQuietFramesBeforeClosing = kDeviceRate;
// The music stream's clock runs ahead of the wall clock by up to a buffer and behind
// it by up to a buffer (it counts whole buffers, the first one after a start may come
// a buffer later), plus the machine's scheduling: within this of the wall clock the
// wall clock says when a piece ends, as it always has, and beyond it the stream does.
constexpr double kStreamLeadMs = 1000.0 * audio::kMusicBufferFrames / kDeviceRate + 100.0;

std::uint64_t SteadyMs() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::string LowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

void MixEffectsInto(void* mixer, std::int16_t* out, std::size_t frames) {
    static_cast<audio::OutputMixer*>(mixer)->MixEffects(out, frames);
}

// The desktop's sound settings show the streams under the game's name and icon.
void NameTheStreams(const audio::SdlLibrary& sdl) {
    sdl.SetHint(SDL_HINT_APP_NAME, "Zentrova");
    sdl.SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "Zentrova");
    // SDL has no hint for the icon; PulseAudio (and PipeWire's pulse server) take the
    // client's properties from the environment. One set by the user wins.
    setenv("PULSE_PROP_application.icon_name", "zentrova", 0);
}

// SDL's dummy driver plays nowhere: nothing is synthesised for it.
bool DriverPlaysNowhere(const audio::SdlLibrary& sdl) {
    const char* driver = sdl.GetCurrentAudioDriver();
    return driver != nullptr && std::string_view(driver) == "dummy";
}

bool IsWaveName(const char* name) {
    const std::string text = LowerCase(name);
    return text.size() > 4 && text.compare(text.size() - 4, 4, ".wav") == 0;
}

}  // namespace

SdlAudio::SdlAudio() : SdlAudio(SteadyMs) {}

void SdlAudio::MixMusicInto(void* self, std::int16_t* out, std::size_t frames) {
    auto* const audio = static_cast<SdlAudio*>(self);
    audio->mixer_->MixMusic(out, frames);
    if (++audio->musicBuffersSinceOpen_ != 2) return;
    // Played in step, the second buffer is asked for one buffer after the opening.
    const std::uint64_t sinceOpen = audio->clock_() - audio->musicOpenedAtMs_;
    const auto bufferMs = static_cast<std::uint64_t>(1000 * audio::kMusicBufferFrames / kDeviceRate);
    audio->musicStartLagMs_.store(sinceOpen > bufferMs ? sinceOpen - bufferMs : 0, std::memory_order_release);
}

SdlAudio::SdlAudio(Clock clock, std::vector<std::string> soundFonts)
    : clock_(std::move(clock)), soundFonts_(std::move(soundFonts)) {}

SdlAudio::~SdlAudio() {
    closer_.reset();
    music_.reset();  // ends the music thread
    // Closing returns once the callbacks no longer run.
    effects_.reset();
    musicStream_.reset();
    mixer_.reset();
    if (deviceOpen_) audio::Sdl()->QuitSubSystem(SDL_INIT_AUDIO);
    if (sdlStarted_) audio::Sdl()->Quit();
}

void SdlAudio::PreloadWaves(const std::string& folder) {
    preloadFolder_ = folder.empty() || folder.back() == '/' ? folder : folder + '/';
}

void SdlAudio::HoldMusic() { musicHeld_ = true; }

void SdlAudio::ReleaseMusic() {
    if (!musicHeld_) return;
    musicHeld_ = false;
    if (started_.playing) StartSounding();
}

bool SdlAudio::EnsureOpen() {
    if (triedOpen_) return deviceOpen_;
    triedOpen_ = true;
    const audio::SdlLibrary* const sdl = audio::Sdl();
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
    audio::SilenceAlsaMessages();
    if (sdl->Init(0) != 0) {
        std::fprintf(stderr, "zentrova: sound disabled: %s\n", sdl->GetError());
        return false;
    }
    sdlStarted_ = true;
    std::string error;
    auto mixer = std::make_unique<audio::OutputMixer>(kMusicRingFrames);
    auto effects = std::make_unique<audio::SdlStream>("effects", audio::kEffectBufferFrames, &MixEffectsInto, mixer.get());
    // The effects stream is opened once now to know whether there is a device; it
    // closes again when it has been quiet a while.
    if (sdl->InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = sdl->GetError();
    } else if (!effects->Start(&error)) {
        sdl->QuitSubSystem(SDL_INIT_AUDIO);
    } else {
        deviceOpen_ = true;
    }
    if (!deviceOpen_) {
        // No usable sound device: stay silent. The sequencer's state (playing,
        // stopped) runs on the clock all the same, and nothing is synthesised.
        std::fprintf(stderr, "zentrova: no sound device (%s), playing silently\n", error.c_str());
        return false;
    }
    mixer_ = std::move(mixer);
    effects_ = std::move(effects);
    musicStream_ = std::make_unique<audio::SdlStream>("music", audio::kMusicBufferFrames, &MixMusicInto, this);
    audio::OutputMixer* const quiet = mixer_.get();
    closer_ = std::make_unique<audio::StreamCloser>(std::vector<audio::StreamCloser::Watched>{
        {effects_.get(), [quiet] { return quiet->EffectsQuietFrames() >= kQuietFramesBeforeClosing; }, {}},
        {musicStream_.get(), [quiet] { return quiet->MusicQuietFrames() >= kQuietFramesBeforeClosing; },
         [this] { return musicWanted_.load(); }},
    });
    closer_->Watch();
    if (!DriverPlaysNowhere(*sdl)) music_ = std::make_unique<audio::FluidMusic>(*mixer_, soundFonts_);
    PreloadFolder();
    return true;
}

void SdlAudio::PreloadFolder() {
    DIR* folder = preloadFolder_.empty() ? nullptr : opendir(preloadFolder_.c_str());
    if (folder == nullptr) return;
    std::size_t taken = 0;
    while (const dirent* entry = readdir(folder)) {
        if (taken == audio::OutputMixer::kMaxSounds / 2) break;  // room is left for sounds from elsewhere
        if (!IsWaveName(entry->d_name)) continue;
        SoundId(preloadFolder_ + entry->d_name);
        ++taken;
    }
    closedir(folder);
}

std::uint32_t SdlAudio::SoundId(const std::string& path) {
    const auto known = sounds_.find(path);
    if (known != sounds_.end()) return known->second.id;
    // Read once and kept: a file that cannot be played stays silent without being read again.
    Wave wave;
    if (const auto bytes = ReadRegularFile(path, kMaxWaveBytes)) {
        if (auto sound = audio::DecodeWave(*bytes)) {
            wave.lengthMs = sound->Frames() * std::uint64_t{1000} / kDeviceRate;
            wave.id = mixer_->AddSound(std::move(*sound));
        }
    }
    if (wave.id == 0) ReportMissingFileOnce("sound", path);
    sounds_.emplace(path, wave);
    return wave.id;
}

void SdlAudio::PlayWave(const std::string& path, int mode) {
    if (!EnsureOpen()) return;
    const std::uint32_t id = path.empty() ? 0 : SoundId(path);
    // A sound that cannot be played still ends the one before, as silence would.
    const std::uint32_t serial = mixer_->PlayEffect(id, mode == 0);
    if (id != 0 && effects_->Start()) closer_->Watch();
    if (id == 0 || mode >= 0) return;

    // Wait for the end: sleep the sound's own length, then check in short naps
    // (bounded, in case the device stalls).
    std::this_thread::sleep_for(std::chrono::milliseconds(sounds_.at(path).lengthMs));
    for (int nap = 0; nap < 200 && mixer_->EffectSounding(serial); ++nap)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

bool SdlAudio::EffectsStreamOpen() const { return effects_ != nullptr && effects_->Running(); }

bool SdlAudio::MusicStreamOpen() const { return musicStream_ != nullptr && musicStream_->Running(); }

bool SdlAudio::Playing() {
    if (!started_.playing) return false;
    double elapsedMs = static_cast<double>(clock_() - started_.startedAtMs);
    if (sounding_) {
        // By the frames the device has taken: a stalled device (a suspended machine, a
        // stopped process) holds the piece where it is.
        const double streamMs =
            static_cast<double>(mixer_->MusicFramesMixed() - started_.framesAtStart) * 1000.0 / kDeviceRate +
            static_cast<double>(started_.heldMs) +
            (started_.openedTheStream ? static_cast<double>(musicStartLagMs_.load(std::memory_order_acquire)) : 0.0);
        elapsedMs = std::min(elapsedMs, streamMs + kStreamLeadMs);
    }
    return elapsedMs + started_.fromMs < started_.piece.lengthMs;
}

void SdlAudio::Stop() {
    started_.playing = false;
    if (music_ == nullptr || !sounding_) return;
    music_->Stop();
    MusicNoLongerWanted();
    sounding_ = false;
}

// The music stream may close once it has been quiet long enough: the closer looks.
void SdlAudio::MusicNoLongerWanted() {
    if (musicWanted_.exchange(false) && closer_ != nullptr) closer_->Watch();
}

std::optional<MusicPiece> SdlAudio::Read(const std::string& path, PieceProblem& problem) {
    return ReadMusicPiece(path, problem);
}

void SdlAudio::Start(const MusicPiece& piece, std::uint32_t fromMs, bool) {
    // Played again once it has ended: the game's loop.
    const bool loops = sounding_ && started_.piece.path == piece.path && started_.piece.bytes == piece.bytes && !Playing();
    started_.piece = piece;
    started_.playing = true;
    started_.startedAtMs = clock_();
    started_.fromMs = fromMs;
    if (musicHeld_) return;
    StartSounding(loops);
}

void SdlAudio::StartSounding(bool loops) {
    Started& file = started_;
    const MusicPiece& piece = started_.piece;
    // Nothing sounds until this piece does: a return on the way lets the stream close.
    sounding_ = false;
    MusicNoLongerWanted();
    if (!EnsureOpen() || music_ == nullptr) return;
    // What the synthesiser rendered past the piece's length (its release tail, the
    // rest of its last block) gives way to the piece's new start, wherever the device
    // is: the loop keeps the length the piece is written with.
    mixer_->KeepMusicUntil(loops ? file.endFrame : 0);
    music_->Stop();
    // A piece that starts afresh begins a music buffer late on the device: the stream
    // takes up to a buffer ahead of what it plays, and so it has not passed the
    // piece's end when the game, on its tick, starts the piece again.
    if (!loops) mixer_->LeadInMusic(audio::kMusicBufferFrames);
    // The ring takes nothing more of the piece before: this one starts where it ends.
    file.firstFrame = mixer_->Music().WritePosition();
    file.endFrame = file.firstFrame + static_cast<std::uint64_t>(std::max(0.0, piece.lengthMs - file.fromMs) *
                                                                 kDeviceRate / 1000.0);
    // A piece held back keeps the clock of the game's play, and the stream's clock is
    // counted from there too: its loop stays in step with the game's tick, and its
    // end on the device is kept to all the same.
    file.framesAtStart = mixer_->MusicFramesMixed();
    file.heldMs = clock_() - file.startedAtMs;
    // Our pieces keep one tempo, so ticks follow milliseconds in proportion.
    const auto fromTick =
        piece.lengthMs <= 0.0 ? 0u : static_cast<std::uint32_t>(file.fromMs * piece.lastTick / piece.lengthMs);
    // Without a soundfont the piece plays silently, as without a device; the
    // soundfont has been named.
    if (music_->Play(piece.bytes, fromTick) != audio::FluidMusic::Start::Playing) return;
    musicWanted_ = true;
    file.openedTheStream = !musicStream_->Running();
    if (file.openedTheStream) {
        musicOpenedAtMs_ = clock_();
        musicBuffersSinceOpen_ = 0;
        musicStartLagMs_.store(0, std::memory_order_relaxed);
    }
    if (!musicStream_->Start()) {
        // The device has gone since the game started: the piece goes by the clock.
        music_->Stop();
        MusicNoLongerWanted();
        return;
    }
    closer_->Watch();
    sounding_ = true;
}

std::uint32_t SdlAudio::SendSequencerCommand(const SequencerCommand& command, std::string& reply,
                                             std::size_t replyLength) {
    return sequencer_.Send(command, reply, replyLength);
}

}  // namespace platform
