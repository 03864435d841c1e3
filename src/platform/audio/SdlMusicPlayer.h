// The music player on SDL and FluidSynth: a piece is rendered by FluidMusic into the
// mixer's music ring and played on the music stream; one told to loop is written
// again from its start at its own end by the music thread, so it never ends. One
// that does not loop ends when the device has taken its last frame from the ring,
// so a stalled device holds it where it is. Without a device, a synthesiser or a
// soundfont, a piece is silent and ends by the clock.
// Threads: the game thread makes every call; FluidMusic's thread renders, and the
// music stream's callback plays.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/MusicPlayer.h"

namespace platform::audio {

class FluidMusic;
class OutputMixer;
class SoundStreams;

class SdlMusicPlayer final : public MusicPlayer {
public:
    // Milliseconds from a monotonic clock; the tests pass their own.
    using Clock = std::function<std::uint64_t()>;

    // deviceThere: opens the device at its first call, true when there is one.
    // soundFonts: where to look for the General MIDI soundfont (empty: the system's).
    SdlMusicPlayer(OutputMixer& mixer, SoundStreams& streams, std::function<bool()> deviceThere, Clock clock,
                   std::vector<std::string> soundFonts);
    ~SdlMusicPlayer() override;

    // Until Release, a piece that is started waits, silent and by the clock, and the
    // player opens no device; on Release it starts from where it was asked to.
    void Hold() { held_ = true; }
    void Release();

    std::optional<MusicPiece> Read(const std::string& path, PieceProblem& problem) override;
    void Start(const MusicPiece& piece, std::uint32_t fromMs, bool loop) override;
    void Stop() override;
    bool Playing() override;

private:
    void StartSounding();

    OutputMixer& mixer_;
    SoundStreams& streams_;
    const std::function<bool()> deviceThere_;
    const Clock clock_;
    const std::vector<std::string> soundFonts_;
    std::unique_ptr<FluidMusic> music_;  // once a device that plays somewhere is there
    bool held_ = false;

    // The piece started last, until stopped.
    bool started_ = false;
    MusicPiece piece_;
    std::uint32_t fromMs_ = 0;
    bool loop_ = false;
    std::uint64_t startedAtMs_ = 0;
    // While FluidMusic plays it: the music ring's position of its end.
    bool sounding_ = false;
    std::uint64_t endFrame_ = 0;
};

}  // namespace platform::audio
