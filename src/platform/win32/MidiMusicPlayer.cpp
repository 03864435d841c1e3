#include "platform/win32/MidiMusicPlayer.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/MusicPiece.h"

namespace platform::win32 {

namespace {

using Clock = std::chrono::steady_clock;

bool IsNote(std::uint32_t message) {
    const std::uint32_t kind = message & 0xF0u;
    return kind == 0x80u || kind == 0x90u;
}

Clock::time_point At(Clock::time_point start, double ms) {
    return start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(ms));
}

// A looping piece shorter than this plays once and then holds: looping it would spin.
constexpr double kShortestLoopMs = 1.0;

}  // namespace

MidiMusicPlayer::MidiMusicPlayer(MidiOutputOpener openOutput) : openOutput_(std::move(openOutput)) {}

MidiMusicPlayer::~MidiMusicPlayer() {
    Stop();
    output_.reset();
}

std::optional<MusicPiece> MidiMusicPlayer::Read(const std::string& path, PieceProblem& problem) {
    return ReadMusicPiece(path, problem);
}

void MidiMusicPlayer::Start(const MusicPiece& piece, std::uint32_t fromMs, bool loop) {
    Stop();
    auto messages = midi::ReadMidiMessages(reinterpret_cast<const std::uint8_t*>(piece.bytes.data()), piece.bytes.size());
    playing_ = true;
    thread_ = std::thread(&MidiMusicPlayer::Play, this, std::move(messages).value_or(std::vector<midi::MidiMessage>{}),
                          piece.lengthMs, fromMs, loop);
}

void MidiMusicPlayer::Stop() {
    if (thread_.joinable()) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
        stopping_ = false;
    }
    playing_ = false;
}

bool MidiMusicPlayer::Playing() { return playing_; }

MidiOutput* MidiMusicPlayer::Output() {
    if (!triedOpen_) {
        triedOpen_ = true;
        if (openOutput_) output_ = openOutput_();
    }
    return output_.get();
}

void MidiMusicPlayer::Play(std::vector<midi::MidiMessage> messages, double lengthMs, std::uint32_t fromMs, bool loop) {
    MidiOutput* const output = Output();
    // Without an output the piece only keeps its time: nothing wakes for its notes.
    if (output == nullptr) messages.clear();
    const Clock::time_point start = Clock::now();
    // From the middle of a piece: the instruments and controllers set before fromMs
    // are set at once, its notes are not played.
    std::size_t next = 0;
    for (; next < messages.size() && messages[next].ms < fromMs; ++next) {
        if (!IsNote(messages[next].message)) output->Send(messages[next].message);
    }
    const auto stopping = [this] { return stopping_; };
    const bool repeats = loop && lengthMs >= kShortestLoopMs;
    // Where the piece's start lies on this run's clock, in ms from `start`.
    double passStartMs = -static_cast<double>(fromMs);
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        if (next == messages.size()) {
            const double endMs = passStartMs + lengthMs;
            // A pass with messages to send goes straight on to the next; one without
            // waits for its end.
            if (!repeats || messages.empty()) {
                if (wake_.wait_until(lock, At(start, endMs), stopping)) break;
                if (!loop) {
                    playing_ = false;
                    return;
                }
                if (!repeats) {
                    wake_.wait(lock, stopping);
                    break;
                }
            }
            // Started past its end, the piece begins again at once.
            passStartMs = std::max(endMs, 0.0);
            next = 0;
            continue;
        }
        const Clock::time_point due = At(start, passStartMs + messages[next].ms);
        if (Clock::now() < due) {
            wake_.wait_until(lock, due);
            continue;
        }
        output->Send(messages[next].message);
        ++next;
    }
    if (output != nullptr) output->Silence();
}

}  // namespace platform::win32
