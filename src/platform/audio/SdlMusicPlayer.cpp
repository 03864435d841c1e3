/*
 * Plays one music piece at a time and answers whether it is still going. Starting records the
 * piece and the clock, then tries to sound it unless held; releasing makes that same attempt
 * later. When the attempt fails, the record alone carries the piece by the clock.
 */
#include "platform/audio/SdlMusicPlayer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/MusicPiece.h"
#include "platform/audio/AudioFormat.h"
#include "platform/audio/FluidMusic.h"
#include "platform/audio/OutputMixer.h"
#include "platform/audio/SoundStreams.h"

namespace platform::audio {

namespace {

std::uint64_t DeviceFrames(double ms) { return static_cast<std::uint64_t>(std::llround(std::max(0.0, ms) * kDeviceRate / 1000.0)); }

}  // namespace

SdlMusicPlayer::SdlMusicPlayer(OutputMixer& mixer, SoundStreams& streams, std::function<bool()> deviceThere,
                               Clock clock, std::vector<std::string> soundFonts)
    : mixer_(mixer),
      streams_(streams),
      deviceThere_(std::move(deviceThere)),
      clock_(std::move(clock)),
      soundFonts_(std::move(soundFonts)) {}

// Defined here because unique_ptr needs the complete FluidMusic to delete it, and the header only
// declares it.
SdlMusicPlayer::~SdlMusicPlayer() = default;

void SdlMusicPlayer::Release() {
    if (!held_) return;
    held_ = false;
    if (started_) StartSounding();
}

std::optional<MusicPiece> SdlMusicPlayer::Read(const std::string& path, PieceProblem& problem) {
    return ReadMusicPiece(path, problem);
}

void SdlMusicPlayer::Start(const MusicPiece& piece, std::uint32_t fromMs, bool loop) {
    started_ = true;
    piece_ = piece;
    fromMs_ = fromMs;
    loop_ = loop;
    startedAtMs_ = clock_();
    if (!held_) StartSounding();
}

void SdlMusicPlayer::Stop() {
    started_ = false;
    if (!sounding_) return;
    music_->Stop();
    streams_.UnwantMusic();
    sounding_ = false;
}

// A loop lasts until stopped. Otherwise the ring's read position decides while sounding, and the
// clock when silent: started from 10000 ms, 5000 ms ago, the piece stands at 15000 ms.
bool SdlMusicPlayer::Playing() {
    if (!started_) return false;
    if (loop_) return true;
    if (sounding_ && !music_->Silent()) return mixer_.Music().ReadPosition() < endFrame_;
    return static_cast<double>(clock_() - startedAtMs_) + fromMs_ < piece_.lengthMs;
}

void SdlMusicPlayer::StartSounding() {
    sounding_ = false;
    if (!deviceThere_() || !streams_.PlaysSomewhere()) return;
    if (music_ == nullptr) music_ = std::make_unique<FluidMusic>(mixer_, soundFonts_);
    // Our pieces keep one tempo, so ticks follow milliseconds in proportion.
    const auto fromTick = piece_.lengthMs <= 0.0
                              ? 0u
                              : static_cast<std::uint32_t>(std::min(1.0, fromMs_ / piece_.lengthMs) * piece_.lastTick);
    // For a 60000 ms piece from 15000 ms, fromTick is a quarter of lastTick and this covers 45000
    // ms, while a loop is also given the full 60000. A start past the end gives zero frames.
    const std::uint64_t frames = DeviceFrames(piece_.lengthMs - fromMs_);
    std::optional<FluidMusic::Loop> loop;
    if (loop_) loop = FluidMusic::Loop{frames, DeviceFrames(piece_.lengthMs)};
    const std::optional<std::uint64_t> firstFrame = music_->Play(piece_.bytes, fromTick, loop);
    // Without a soundfont the piece plays silently, as without a device; the
    // soundfont has been named.
    if (!firstFrame) {
        // Start may replace a sounding piece without Stop, and sounding_ is already false, so a
        // later Stop would return before dropping the earlier piece's want.
        streams_.UnwantMusic();
        return;
    }
    if (!streams_.WantMusic()) {
        // The device has gone since the game started: the piece goes by the clock.
        music_->Stop();
        return;
    }
    endFrame_ = *firstFrame + frames;
    sounding_ = true;
}

}  // namespace platform::audio
