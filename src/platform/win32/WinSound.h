// The Windows platform's sound: the effects through PlaySound, the sequencer's music
// through Windows' MIDI synthesiser. Without a wave or MIDI device the game says so in
// a line and plays on silently; the sequencer's state goes on all the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Sequencer.h"
#include "platform/SequencerCommand.h"
#include "platform/win32/MidiMusicPlayer.h"
#include "platform/win32/WaveEffects.h"

namespace platform::win32 {

class WinSound {
public:
    WinSound();

    void PlayWave(const std::string& path, int mode) { effects_.PlayWave(path, mode); }
    std::uint32_t SendSequencerCommand(const SequencerCommand& command, std::string& reply, std::size_t replyLength) {
        return sequencer_.Send(command, reply, replyLength);
    }

private:
    WaveEffects effects_;
    MidiMusicPlayer music_;
    Sequencer sequencer_{music_};
};

}  // namespace platform::win32
