// MIDI music through FluidSynth on a thread of its own. On the first play that
// thread loads FluidSynth; each synthesiser it opens reads the soundfont into memory
// through the checked reader, so the game's thread never waits for either, and the
// synthesiser it renders with keeps those bytes whatever becomes of the file. The
// synthesiser runs at a low rate in large blocks (its cost grows with both the rate
// and the number of calls) and renders a piece once, as fast as it can, into memory;
// the piece is then doubled to the device rate and written ahead into the mixer's
// music ring, which the small device callback drains. A piece that loops is written
// again from its start right after its own end, sample for sample, and a piece played
// again comes from memory without synthesising anything. The synthesiser and the
// soundfont's bytes, the largest users of memory, are let go once a piece is whole.
// Driving the synthesiser ourselves also lets it load only the instruments a piece
// uses.
// Threads: the game thread calls Play and Stop; the music thread renders and writes
// the ring; the device callback reads the ring (through the mixer).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/Upsampler.h"

struct _fluid_hashtable_t;
struct _fluid_synth_t;
struct _fluid_player_t;

namespace platform::audio {

class OutputMixer;
struct FluidSynthLibrary;

class FluidMusic {
public:
    // A piece that loops: the device frames of its first pass (from where it was
    // started) and of every pass after it (from its start).
    struct Loop {
        std::uint64_t firstPassFrames = 0;
        std::uint64_t passFrames = 0;
    };

    // soundFonts: where to look for a General MIDI soundfont, first usable one wins;
    // empty for the system's own places.
    FluidMusic(OutputMixer& mixer, std::vector<std::string> soundFonts);
    ~FluidMusic();
    FluidMusic(const FluidMusic&) = delete;
    FluidMusic& operator=(const FluidMusic&) = delete;

    // Game thread. Starts the MIDI file in `bytes` from the given tick, looping when
    // told how, and returns at once: the music ring's position of the piece's first
    // frame. Nothing once the music thread has found no FluidSynth or no usable
    // soundfont (said once, naming it).
    std::optional<std::uint64_t> Play(const std::string& bytes, std::uint32_t fromTick,
                                      std::optional<Loop> loop = std::nullopt);
    // Game thread. Ends the piece that is playing, if any: what was rendered ahead
    // fades out at once.
    void Stop();

    // Any thread. The blocks the synthesiser has rendered so far; a piece played
    // again from memory adds none.
    std::uint64_t SynthesisedBlocks() const { return synthesisedBlocks_.load(std::memory_order_relaxed); }
    // Any thread. True once the piece played last has been rendered to its end (and
    // its synthesiser freed).
    bool PieceRendered();
    // Any thread. True when the piece played last cannot sound: no FluidSynth, or no
    // soundfont that a synthesiser could be opened with.
    bool Silent();

private:
    // The music thread's steps.
    void RenderLoop();
    bool FindSynthesiser();
    bool OpenSynth();
    void CloseSynth();
    void ClosePlayer();
    // Each returns true when it did something.
    bool FeedRing();
    void WritePart(std::size_t frames);
    void StartNextPass();
    bool RenderBlock(std::unique_lock<std::mutex>& guard);
    bool BlockWanted() const;
    // Rendered frames wait for the ring, or a loop's next pass or silence does.
    bool HasFramesToWrite() const;
    bool OpenSynthUnlocked(std::unique_lock<std::mutex>& guard);
    bool StartPlayer();
    std::vector<std::int16_t> SynthesiseBlock();
    void KeepBlock(std::vector<std::int16_t> block);
    void EndPiece();

    OutputMixer& mixer_;
    const std::vector<std::string> soundFonts_;
    std::thread thread_;  // the game thread's: started by the first play

    // The music thread's alone (the destructor's once it has ended).
    const FluidSynthLibrary* fluid_ = nullptr;
    std::string soundFontPath_;  // where the last soundfont was found
    _fluid_hashtable_t* settings_ = nullptr;
    _fluid_synth_t* synth_ = nullptr;
    _fluid_player_t* player_ = nullptr;
    std::uint32_t playerRequest_ = 0;  // the rendering request the player serves
    bool saidSynthFailed_ = false;
    std::vector<float> leftChannel_;
    std::vector<float> rightChannel_;
    std::vector<std::int16_t> deviceBlock_;
    std::atomic<std::uint64_t> synthesisedBlocks_{0};

    // Between the game thread and the music thread only; the device callback never
    // takes it.
    std::mutex lock_;
    std::condition_variable wake_;
    bool quit_ = false;
    bool silent_ = false;  // no FluidSynth or no usable soundfont: nothing will sound
    bool pieceFailed_ = false;  // the piece played last found no synthesiser
    // The piece in memory: its file and starting tick, and its synthesiser blocks at
    // the low rate (interleaved stereo), in blocks so that it never moves as it grows.
    // A piece too long to keep is rendered only a little ahead and not kept.
    std::string pieceBytes_;
    std::uint32_t pieceFromTick_ = 0;
    std::uint32_t renderRequests_ = 0;  // counts the renderings asked for
    std::deque<std::vector<std::int16_t>> rendered_;
    bool kept_ = true;
    bool whole_ = false;  // rendered to its end
    bool playing_ = false;
    bool pieceWritten_ = false;  // the ring has had some of the piece played last
    std::size_t nextBlock_ = 0;  // the next rendered block for the ring
    std::optional<Loop> loop_;
    std::uint64_t passLeft_ = 0;  // a looping piece's frames still to write in this pass
    Upsampler upsampler_;
};

}  // namespace platform::audio
