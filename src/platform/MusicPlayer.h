// What plays the sequencer's pieces: the SDL/FluidSynth player on Linux, Windows' own
// MIDI player there, and the test fake's player on its virtual clock. The sequencer
// (Sequencer.h) reads the game's commands and drives one of these. Plain C++, used on
// the game's thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// A piece the sequencer has opened: its MIDI file's bytes, read once, and their length.
struct MusicPiece {
    std::string path;
    std::string bytes;
    std::uint32_t lastTick = 0;  // the time of its last event, in ticks
    double lengthMs = 0.0;       // the same time in milliseconds
};

// Why a piece could not be opened: no file there (the sequencer's error 275), or one
// that is not music it can play (296).
enum class PieceProblem { None, Missing, NotMusic };

class MusicPlayer {
public:
    virtual ~MusicPlayer() = default;
    // Reads and checks the piece at `path` (the real players through ReadMusicPiece of
    // MusicPiece.h, the fake from its scripted files); nothing, with the reason in
    // `problem`, when it cannot be played.
    virtual std::optional<MusicPiece> Read(const std::string& path, PieceProblem& problem) = 0;
    // Starts `piece` from fromMs, replacing whatever plays, and returns at once: it never
    // waits for a device or a sound server. With loop, the piece plays again from its
    // start right at its own end, with no gap, until Stop or the next Start.
    virtual void Start(const MusicPiece& piece, std::uint32_t fromMs, bool loop) = 0;
    virtual void Stop() = 0;
    // True from Start until Stop, or until a piece that does not loop has played to its
    // end (judged by what the device has played, not by the wall clock).
    virtual bool Playing() = 0;
};

}  // namespace platform
