// Sound effects and the MIDI sequencer on SDL. The music and the effects are two
// streams of the sound server, each open only while it sounds (and a little after).
// Without a device everything stays silent while the music state (open, playing,
// stopped) carries on by the clock exactly as with sound.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "platform/MusicPlayer.h"
#include "platform/Sequencer.h"
#include "platform/SequencerCommand.h"

namespace platform {

namespace audio {
class FluidMusic;
class OutputMixer;
class SdlStream;
class StreamCloser;
}  // namespace audio

class SdlAudio : private MusicPlayer {
public:
    // Milliseconds from a monotonic clock; the tests pass their own.
    using Clock = std::function<std::uint64_t()>;

    SdlAudio();
    // soundFonts: where to look for the General MIDI soundfont (empty: the system's).
    explicit SdlAudio(Clock clock, std::vector<std::string> soundFonts = {});
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Reads every wave file of `folder` (up to a few dozen) as soon as the device
    // opens, so that the first play of each is as quick as any other.
    void PreloadWaves(const std::string& folder);

    // Until ReleaseMusic, music that is asked to play waits, and nothing opens the
    // device but a sound effect: the window's first picture comes before the
    // soundfont is read. A piece asked for meanwhile starts on release, from where it
    // was asked to; its state goes by the clock until then.
    void HoldMusic();
    void ReleaseMusic();

    // Modes: 0 loop until replaced, above 0 once, below 0 once and wait for the end.
    // A new sound replaces the one playing; an empty path only stops it.
    void PlayWave(const std::string& path, int mode);

    std::uint32_t SendSequencerCommand(const SequencerCommand& command, std::string& reply,
                                       std::size_t replyLength);

    // For the tests and the bench: whether each stream's device is open now.
    bool EffectsStreamOpen() const;
    bool MusicStreamOpen() const;

private:
    // The piece the player was last started with.
    struct Started {
        MusicPiece piece;
        bool playing = false;
        std::uint64_t startedAtMs = 0;
        std::uint32_t fromMs = 0;
        // While the synthesiser plays it: the music stream's clock when it started, and
        // the music ring's positions of its first frame and of its end.
        std::uint64_t framesAtStart = 0;
        std::uint64_t heldMs = 0;  // from the game's play to its start on the stream
        bool openedTheStream = false;  // its start opened the music stream
        std::uint64_t firstFrame = 0;
        std::uint64_t endFrame = 0;
    };

    struct Wave {
        std::uint32_t id = 0;  // the mixer's; 0 for a file that cannot be played
        std::uint64_t lengthMs = 0;
    };

    bool EnsureOpen();
    void PreloadFolder();
    // The mixer's id of the sound in `path`, read and kept at its first use; 0 when
    // it cannot be played.
    std::uint32_t SoundId(const std::string& path);
    // MusicPlayer.
    std::optional<MusicPiece> Read(const std::string& path, PieceProblem& problem) override;
    void Start(const MusicPiece& piece, std::uint32_t fromMs, bool loop) override;
    void Stop() override;
    bool Playing() override;
    // Hands the piece to the synthesiser and starts the music stream. A piece that
    // loops starts again right at its own end on the device.
    void StartSounding(bool loops = false);
    void MusicNoLongerWanted();
    // The music stream's callback: mixes, and notes how late the stream began to play.
    static void MixMusicInto(void* self, std::int16_t* out, std::size_t frames);

    Clock clock_;
    std::vector<std::string> soundFonts_;
    std::string preloadFolder_;
    bool musicHeld_ = false;
    bool triedOpen_ = false;
    bool sdlStarted_ = false;
    bool deviceOpen_ = false;
    std::map<std::string, Wave> sounds_;          // by path
    Started started_;
    std::unique_ptr<audio::OutputMixer> mixer_;   // while a device is open
    std::unique_ptr<audio::SdlStream> effects_;
    std::unique_ptr<audio::SdlStream> musicStream_;
    std::unique_ptr<audio::FluidMusic> music_;    // null without a device that plays
    std::atomic<bool> musicWanted_{false};        // read by the closer
    std::unique_ptr<audio::StreamCloser> closer_;
    bool sounding_ = false;  // the synthesiser plays the started piece
    // The music stream's start-up: a device takes its first buffer as soon as it
    // opens, but may play it only a good while later (a sound server getting ready).
    // The lag it has when it takes its second buffer is kept, so that it is not taken
    // for a stall. Set by the game thread while the stream is closed, then the callback's.
    std::uint64_t musicOpenedAtMs_ = 0;
    std::uint32_t musicBuffersSinceOpen_ = 0;
    std::atomic<std::uint64_t> musicStartLagMs_{0};
    Sequencer sequencer_{*this};
};

}  // namespace platform
