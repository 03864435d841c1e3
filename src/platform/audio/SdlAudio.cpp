#include "platform/audio/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <utility>

#include "platform/audio/FluidMusic.h"
#include "platform/audio/MidiFileInfo.h"
#include "platform/qt/MissingFile.h"

namespace platform {
namespace {

// The synthesiser's cost grows with the output rate: 22.05 kHz keeps the music under
// about 1.5 % of a core while the effects still sound clean; 2048 frames (~93 ms)
// halve the mixer's wake-ups again.
constexpr int kFrequency = 22050;
constexpr int kChannels = 2;
constexpr int kBufferFrames = 2048;
constexpr int kWaveChannel = 0;      // every sound on one channel, so a new one replaces the last

std::uint64_t SteadyMs() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::string LowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

bool OpenMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kChannels, kBufferFrames) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

}  // namespace

SdlAudio::SdlAudio() : SdlAudio(SteadyMs) {}

SdlAudio::SdlAudio(Clock clock) : clock_(std::move(clock)) {}

SdlAudio::~SdlAudio() {
    StopWave();
    music_.reset();
    pieces_.clear();
    if (deviceOpen_) Mix_CloseAudio();
    if (sdlStarted_) {
        Mix_Quit();
        SDL_Quit();
    }
}

bool SdlAudio::EnsureOpen() {
    if (triedOpen_) return deviceOpen_;
    triedOpen_ = true;
    // SDL's own SIGINT/SIGTERM handlers would swallow the signals that end the program.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "zentrova: sound disabled: %s\n", SDL_GetError());
        return false;
    }
    sdlStarted_ = true;
    deviceOpen_ = OpenMixer();
    if (deviceOpen_) music_ = std::make_unique<FluidMusic>(kFrequency);
    if (!deviceOpen_) {
        // No usable sound device: stay silent. The sequencer's state (playing,
        // stopped) runs on the clock all the same, and nothing is synthesised.
        std::fprintf(stderr, "zentrova: no sound device (%s), playing silently\n", SDL_GetError());
    }
    return deviceOpen_;
}

void SdlAudio::StopWave() {
    if (wave_ == nullptr) return;
    Mix_HaltChannel(kWaveChannel);  // returns once the mixer no longer touches the chunk
    Mix_FreeChunk(wave_);
    wave_ = nullptr;
}

void SdlAudio::PlayWave(const std::string& path, int mode) {
    StopWave();
    if (path.empty() || !EnsureOpen()) return;
    wave_ = Mix_LoadWAV(path.c_str());
    if (wave_ == nullptr) {
        ReportMissingFileOnce("sound", path);
        return;
    }
    if (Mix_PlayChannel(kWaveChannel, wave_, mode == 0 ? -1 : 0) < 0 || mode >= 0) return;

    // Wait for the end: sleep the sound's own length, then check in short naps
    // (bounded, in case the device stalls).
    int frequency = kFrequency;
    Uint16 format = AUDIO_S16SYS;
    int channels = kChannels;
    Mix_QuerySpec(&frequency, &format, &channels);
    const std::uint64_t bytesPerSecond =
        static_cast<std::uint64_t>(frequency) * static_cast<std::uint64_t>(channels) * (SDL_AUDIO_BITSIZE(format) / 8);
    const std::uint64_t lengthMs = bytesPerSecond == 0 ? 0 : wave_->alen * std::uint64_t{1000} / bytesPerSecond;
    SDL_Delay(static_cast<Uint32>(lengthMs));
    for (int nap = 0; nap < 200 && Mix_Playing(kWaveChannel) != 0; ++nap) SDL_Delay(5);
}

bool SdlAudio::IsPlaying(const Piece& piece) const {
    if (!piece.playing) return false;
    const std::uint64_t elapsed = clock_() - piece.startedAtMs + piece.fromMs;
    return static_cast<double>(elapsed) < piece.lengthMs;
}

void SdlAudio::HaltIfCurrent(const std::string& alias) {
    if (music_ == nullptr || sounding_ != alias) return;
    music_->Stop();
    sounding_.clear();
}

std::uint32_t SdlAudio::SendSequencerCommand(const SequencerCommand& command, std::string& reply,
                                             std::size_t replyLength) {
    reply.clear();
    const std::string alias = LowerCase(command.alias);
    auto found = pieces_.find(alias);

    if (command.verb == SequencerCommand::Verb::Open) {
        if (found != pieces_.end()) return kSequencerAliasInUse;
        const auto info = midi::InspectMidiFile(command.path);
        if (!info) {
            ReportMissingFileOnce("music", command.path);
            return std::ifstream(command.path, std::ios::binary) ? kSequencerBadFile : kSequencerFileNotFound;
        }
        Piece piece;
        piece.path = command.path;
        piece.lastTick = info->lastTick;
        piece.lengthMs = info->lengthMs;
        EnsureOpen();
        pieces_.emplace(alias, piece);
        return 0;
    }

    if (found == pieces_.end()) return kSequencerAliasNotOpen;
    Piece& piece = found->second;
    switch (command.verb) {
        case SequencerCommand::Verb::Play:
            // The mixer plays one piece at a time: starting this one ends any other.
            for (auto& [otherAlias, other] : pieces_) other.playing = false;
            if (music_ != nullptr) {
                // Our pieces keep one tempo, so ticks follow milliseconds in proportion.
                const auto fromTick = piece.lengthMs <= 0.0 ? 0u
                                                            : static_cast<std::uint32_t>(command.fromMs * piece.lastTick /
                                                                                         piece.lengthMs);
                sounding_ = music_->Play(piece.path, fromTick) ? alias : std::string();
                // A file the synthesiser will not take stays open but silent, as without a device.
                if (sounding_.empty()) ReportMissingFileOnce("music", piece.path);
            }
            piece.playing = true;
            piece.startedAtMs = clock_();
            piece.fromMs = command.fromMs;
            return 0;
        case SequencerCommand::Verb::Stop:
            HaltIfCurrent(alias);
            piece.playing = false;
            return 0;
        case SequencerCommand::Verb::Close:
            HaltIfCurrent(alias);
            pieces_.erase(found);
            return 0;
        case SequencerCommand::Verb::StatusMode:
            // Judged by the piece's own length, not by the mixer: the synth keeps
            // "playing" its release tail for seconds after the last note.
            reply = std::string(IsPlaying(piece) ? "playing" : "stopped").substr(0, replyLength);
            return 0;
        case SequencerCommand::Verb::Open:
            break;
    }
    return 0;
}

}  // namespace platform
