// One command for the MIDI sequencer. The file path of an open command is kept as
// data beside the verb, never spliced into a command line, so no path can change
// what the command does.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct SequencerCommand {
    enum class Verb { Open, Play, Stop, Close, StatusMode };

    Verb verb = Verb::Stop;
    std::string alias;
    std::string path;             // Open only
    std::uint32_t fromMs = 0;     // Play only
    bool repeat = false;          // Play only: the piece plays again from its start at its end

    static SequencerCommand Open(std::string path, std::string alias);
    static SequencerCommand Play(std::string alias, std::uint32_t fromMs, bool repeat = false);
    static SequencerCommand Stop(std::string alias);
    static SequencerCommand Close(std::string alias);
    static SequencerCommand StatusMode(std::string alias);

    // The command in the sequencer's usual text form, for logs and tests:
    // open "PATH" type sequencer alias A / play A from N / stop A / close A / status A mode
    // (a repeated play reads as any other: whether the player loops is its own affair)
    std::string Text() const;
};

// The sequencer's error codes.
inline constexpr std::uint32_t kSequencerAliasNotOpen = 263;  // a command to an alias that is not open
inline constexpr std::uint32_t kSequencerFileNotFound = 275;  // open: no such file
inline constexpr std::uint32_t kSequencerAliasInUse = 289;    // open: the alias is already open
inline constexpr std::uint32_t kSequencerBadFile = 296;       // open: the file is not a piece it can play

}  // namespace platform
