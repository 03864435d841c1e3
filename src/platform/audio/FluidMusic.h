// MIDI music through FluidSynth on a thread of its own. The synthesiser runs at a
// low rate in large blocks (its cost grows with both the rate and the number of
// calls) and renders a piece once, as fast as it can, into memory; the piece is then
// doubled to the device rate and written ahead into the mixer's music ring, which the
// small device callback drains. A piece played again (the title music loops) comes
// from memory without synthesising anything, and the synthesiser, the largest user
// of memory, is freed once a piece is whole. Driving the synthesiser ourselves also
// lets it load only the instruments a piece uses.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/Upsampler.h"

struct _fluid_hashtable_t;
struct _fluid_synth_t;
struct _fluid_player_t;

namespace platform::audio {

class OutputMixer;

class FluidMusic {
public:
    enum class Start { Playing, NoSynth };

    // soundFonts: where to look for a General MIDI soundfont, first usable one wins;
    // empty for the system's own places.
    FluidMusic(OutputMixer& mixer, std::vector<std::string> soundFonts);
    ~FluidMusic();
    FluidMusic(const FluidMusic&) = delete;
    FluidMusic& operator=(const FluidMusic&) = delete;

    // Starts the MIDI file in `bytes` from the given tick. NoSynth when there is no
    // usable soundfont (said once, naming it).
    Start Play(const std::string& bytes, std::uint32_t fromTick);
    // Ends the piece that is playing, if any: what was rendered ahead fades out at once.
    void Stop();

private:
    const std::string* FindSoundFont() const;
    bool OpenSynth();
    void CloseSynth();
    void RenderLoop();
    // The music thread's steps; each returns true when it did something.
    bool RenderBlock(std::unique_lock<std::mutex>& guard);
    bool FeedRing();

    OutputMixer& mixer_;
    std::vector<std::string> soundFonts_;
    const std::string* soundFont_ = nullptr;  // the usable one, once found
    bool triedSoundFont_ = false;

    // The music thread's, but for the first opening before the thread starts.
    _fluid_hashtable_t* settings_ = nullptr;
    _fluid_synth_t* synth_ = nullptr;
    _fluid_player_t* player_ = nullptr;
    std::uint32_t playerPiece_ = 0;  // the request the player renders
    bool saidSoundFontGone_ = false;
    std::vector<float> left_;
    std::vector<float> right_;
    std::vector<std::int16_t> deviceBlock_;

    // Between the game thread and the music thread only; the device callback never
    // takes it.
    std::mutex lock_;
    std::condition_variable wake_;
    bool quit_ = false;
    // The piece in memory: its file and starting tick, and its synthesiser blocks at
    // the low rate (interleaved stereo), in blocks so that it never moves as it grows.
    // A piece too long to keep is rendered only a little ahead and not kept.
    std::string pieceBytes_;
    std::uint32_t pieceFromTick_ = 0;
    std::uint32_t piece_ = 0;  // counts the renderings asked for
    std::deque<std::vector<std::int16_t>> rendered_;
    bool kept_ = true;
    bool whole_ = false;  // rendered to its end
    bool playing_ = false;
    std::size_t nextBlock_ = 0;  // the next rendered block for the ring
    Upsampler upsampler_;
    std::thread thread_;
};

}  // namespace platform::audio
