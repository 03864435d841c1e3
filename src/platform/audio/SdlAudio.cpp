#include "platform/audio/SdlAudio.h"

#include <chrono>
#include <thread>
#include <utility>

#include "platform/audio/OutputMixer.h"
#include "platform/audio/SdlMusicPlayer.h"
#include "platform/audio/SoundStreams.h"
#include "platform/audio/WaveBank.h"

namespace platform {

namespace {

// About 740 ms of music rendered ahead: two of the music stream's buffers and a
// block of the synthesiser's, so that the stream never finds it short.
constexpr std::size_t kMusicRingFrames = 32768;

std::uint64_t SteadyMs() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

SdlAudio::SdlAudio() : SdlAudio(SteadyMs) {}

SdlAudio::SdlAudio(Clock clock, std::vector<std::string> soundFonts)
    : mixer_(std::make_unique<audio::OutputMixer>(kMusicRingFrames)),
      streams_(std::make_unique<audio::SoundStreams>(*mixer_)),
      waves_(std::make_unique<audio::WaveBank>(*mixer_)),
      player_(std::make_unique<audio::SdlMusicPlayer>(*mixer_, *streams_, [this] { return DeviceThere(); },
                                                      std::move(clock), std::move(soundFonts))),
      sequencer_(*player_) {}

// The music thread ends first, then the streams close (once their callbacks no
// longer run), then the mixer they played from goes.
SdlAudio::~SdlAudio() {
    player_.reset();
    streams_.reset();
}

void SdlAudio::PreloadWaves(const std::string& folder) { waves_->PreloadFrom(folder); }

void SdlAudio::HoldMusic() { player_->Hold(); }

void SdlAudio::ReleaseMusic() { player_->Release(); }

bool SdlAudio::DeviceThere() {
    if (!streams_->DeviceThere()) return false;
    waves_->Preload();
    return true;
}

void SdlAudio::PlayWave(const std::string& path, int mode) {
    if (!DeviceThere()) return;
    const std::uint32_t id = path.empty() ? 0 : waves_->SoundId(path);
    // A sound that cannot be played still ends the one before, as silence would.
    const std::uint32_t serial = mixer_->PlayEffect(id, mode == 0);
    if (id != 0) streams_->StartEffects();
    if (id == 0 || mode >= 0) return;

    // Wait for the end: sleep the sound's own length, then check in short naps
    // (bounded, in case the device stalls).
    std::this_thread::sleep_for(std::chrono::milliseconds(waves_->LengthMs(path)));
    for (int nap = 0; nap < 200 && mixer_->EffectSounding(serial); ++nap)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

std::uint32_t SdlAudio::SendSequencerCommand(const SequencerCommand& command, std::string& reply,
                                             std::size_t replyLength) {
    return sequencer_.Send(command, reply, replyLength);
}

bool SdlAudio::EffectsStreamOpen() const { return streams_->EffectsRunning(); }

bool SdlAudio::MusicStreamOpen() const { return streams_->MusicRunning(); }

}  // namespace platform
