// The music player over a MIDI output: a thread of its own sends each piece's
// messages at their times and loops the piece itself, right at its end, so nothing on
// the game's thread waits for the synthesiser or polls for the end. Plain C++.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/MidiFileInfo.h"
#include "platform/MusicPlayer.h"
#include "platform/win32/MidiOutput.h"

namespace platform::win32 {

class MidiMusicPlayer final : public MusicPlayer {
public:
    // The output is opened on the player's thread at the first piece, so that the
    // game never waits for the synthesiser; without one every piece plays silently,
    // on the clock, and the game goes on as with sound.
    explicit MidiMusicPlayer(MidiOutputOpener openOutput);
    ~MidiMusicPlayer() override;
    MidiMusicPlayer(const MidiMusicPlayer&) = delete;
    MidiMusicPlayer& operator=(const MidiMusicPlayer&) = delete;

    std::optional<MusicPiece> Read(const std::string& path, PieceProblem& problem) override;
    void Start(const MusicPiece& piece, std::uint32_t fromMs, bool loop) override;
    void Stop() override;
    bool Playing() override;

private:
    void Play(std::vector<midi::MidiMessage> messages, double lengthMs, std::uint32_t fromMs, bool loop);
    MidiOutput* Output();

    MidiOutputOpener openOutput_;
    bool triedOpen_ = false;  // the player thread's, like output_
    std::unique_ptr<MidiOutput> output_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;               // under mutex_
    std::atomic<bool> playing_{false};    // cleared by the thread at a piece's end
};

}  // namespace platform::win32
