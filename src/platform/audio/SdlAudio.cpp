#include "platform/audio/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dirent.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>

#include "platform/MissingFile.h"
#include "platform/RegularFile.h"
#include "platform/audio/AudioFormat.h"
#include "platform/audio/FluidMusic.h"
#include "platform/audio/LibraryMessages.h"
#include "platform/audio/MidiFileInfo.h"
#include "platform/audio/OutputMixer.h"
#include "platform/audio/WaveDecoder.h"

namespace platform {

namespace {

using audio::kDeviceRate;

// The game's sounds are under 100 KB each.
constexpr std::uintmax_t kMaxWaveBytes = 1u << 20;
// About 370 ms of music rendered ahead of the device.
constexpr std::size_t kMusicRingFrames = 16384;

std::uint64_t SteadyMs() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::string LowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

void MixInto(void* mixer, Uint8* stream, int length) {
    static_cast<audio::OutputMixer*>(mixer)->Mix(reinterpret_cast<std::int16_t*>(stream),
                                                 static_cast<std::size_t>(length) / (2 * audio::kDeviceChannels));
}

bool OpenMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // Exactly this format, or SDL converts for the hardware: the mixer's fades,
    // buffer and effects are all counted in it.
    if (Mix_OpenAudioDevice(kDeviceRate, AUDIO_S16SYS, audio::kDeviceChannels, audio::kDeviceBufferFrames, nullptr,
                            0) == 0) {
        Mix_AllocateChannels(0);  // the effects are mixed by our own mixer
        return true;
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

bool IsWaveName(const char* name) {
    const std::string text = LowerCase(name);
    return text.size() > 4 && text.compare(text.size() - 4, 4, ".wav") == 0;
}

}  // namespace

SdlAudio::SdlAudio() : SdlAudio(SteadyMs) {}

SdlAudio::SdlAudio(Clock clock, std::vector<std::string> soundFonts)
    : clock_(std::move(clock)), soundFonts_(std::move(soundFonts)) {}

SdlAudio::~SdlAudio() {
    music_.reset();  // ends the music thread
    pieces_.clear();
    if (deviceOpen_) {
        Mix_HookMusic(nullptr, nullptr);  // returns once the callback no longer runs
        Mix_CloseAudio();
    }
    mixer_.reset();
    if (sdlStarted_) {
        Mix_Quit();
        SDL_Quit();
    }
}

void SdlAudio::PreloadWaves(const std::string& folder) {
    preloadFolder_ = folder.empty() || folder.back() == '/' ? folder : folder + '/';
}

bool SdlAudio::EnsureOpen() {
    if (triedOpen_) return deviceOpen_;
    triedOpen_ = true;
    // SDL's own SIGINT/SIGTERM handlers would swallow the signals that end the program.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    audio::SilenceAlsaMessages();
    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "zentrova: sound disabled: %s\n", SDL_GetError());
        return false;
    }
    sdlStarted_ = true;
    deviceOpen_ = OpenMixer();
    if (!deviceOpen_) {
        // No usable sound device: stay silent. The sequencer's state (playing,
        // stopped) runs on the clock all the same, and nothing is synthesised.
        std::fprintf(stderr, "zentrova: no sound device (%s), playing silently\n", SDL_GetError());
        return false;
    }
    mixer_ = std::make_unique<audio::OutputMixer>(kMusicRingFrames);
    Mix_HookMusic(&MixInto, mixer_.get());
    music_ = std::make_unique<audio::FluidMusic>(*mixer_, soundFonts_);

    if (DIR* folder = preloadFolder_.empty() ? nullptr : opendir(preloadFolder_.c_str())) {
        std::size_t taken = 0;
        while (const dirent* entry = readdir(folder)) {
            if (taken == audio::OutputMixer::kMaxSounds / 2) break;  // room is left for sounds from elsewhere
            if (!IsWaveName(entry->d_name)) continue;
            SoundId(preloadFolder_ + entry->d_name);
            ++taken;
        }
        closedir(folder);
    }
    return true;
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
    if (id == 0 || mode >= 0) return;

    // Wait for the end: sleep the sound's own length, then check in short naps
    // (bounded, in case the device stalls).
    SDL_Delay(static_cast<Uint32>(sounds_.at(path).lengthMs));
    for (int nap = 0; nap < 200 && mixer_->EffectSounding(serial); ++nap) SDL_Delay(5);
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
        FileProblem problem = FileProblem::None;
        auto bytes = ReadRegularFile(command.path, midi::kMaxMidiFileBytes, &problem);
        const auto info = bytes ? midi::InspectMidi(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size())
                                : std::nullopt;
        if (!info) {
            ReportMissingFileOnce("music", command.path);
            return problem == FileProblem::Missing ? kSequencerFileNotFound : kSequencerBadFile;
        }
        Piece piece;
        piece.path = command.path;
        piece.bytes = std::move(*bytes);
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
                // Without a soundfont the piece plays silently, as without a device; the
                // soundfont has been named.
                const audio::FluidMusic::Start start = music_->Play(piece.bytes, fromTick);
                sounding_ = start == audio::FluidMusic::Start::Playing ? alias : std::string();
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
