// The MIDI sequencer the game talks to in command texts (SequencerCommand.h): pieces
// opened under aliases (case ignored), played, stopped, closed and asked for their
// mode, with the replies and error codes the game relies on. One piece sounds at a
// time: playing one ends any other. Every platform forwards its sequencer commands
// here, on top of its own music player. Plain C++, game thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "platform/MusicPlayer.h"
#include "platform/SequencerCommand.h"

namespace platform {

class Sequencer {
public:
    explicit Sequencer(MusicPlayer& player) : player_(player) {}

    // 0 or one of the error codes of SequencerCommand.h. The reply is emptied, and the
    // status command writes at most replyLength characters of "playing" or "stopped".
    std::uint32_t Send(const SequencerCommand& command, std::string& reply, std::size_t replyLength);

private:
    std::uint32_t Open(const std::string& alias, const std::string& path);
    void StopIfPlaying(const std::string& alias);

    MusicPlayer& player_;
    std::map<std::string, MusicPiece> pieces_;  // by alias, in lower case
    std::string started_;  // the alias the player was last started with, until stopped
};

}  // namespace platform
