#include "platform/audio/FluidMusic.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/RegularFile.h"
#include "platform/audio/AudioFormat.h"
#include "platform/audio/FluidSynthLibrary.h"
#include "platform/audio/OutputMixer.h"
#include "platform/audio/SoundFontMemory.h"

namespace platform::audio {

namespace {

// The small General MIDI soundfont first: Debian's default may be one of 150 MB.
constexpr const char* kSoundFonts[] = {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
                                       "/usr/share/sounds/sf3/default-GM.sf3"};
// The largest General MIDI soundfont Debian ships is about 150 MB.
constexpr std::uintmax_t kMaxSoundFontBytes = 256u << 20;

// The synthesiser's cost grows with its rate: at 22.05 kHz, half the device's, a
// second of the title music takes about 13 ms of a core, and doubling the rate
// exactly is a cheap filter of our own. It renders 4096 frames (186 ms) a call, a
// whole piece in about half a second; the music thread keeps the ring topped up,
// waking about once a block. A play or a stop from the game waits at most for a
// block being handed to the ring.
constexpr int kSynthRate = 22050;
constexpr int kSynthBlockFrames = 4096;
static_assert(kDeviceRate == 2 * kSynthRate, "the upsampler doubles the rate");
constexpr std::size_t kDeviceBlockFrames = 2 * kSynthBlockFrames;
// Pieces up to 64 s are kept, about 5.6 MB; the game's own are 50 and 59 s long with
// the synthesiser's last notes. A longer one is rendered three blocks ahead. A piece
// goes to the ring once that much of it (or all of it) is there, so that a music
// thread kept from the processor a while, on a loaded machine, finds the ring still
// playing when it comes back.
constexpr std::size_t kMaxKeptBlocks = 64 * kSynthRate / kSynthBlockFrames;
constexpr std::size_t kStreamAheadBlocks = 3;

void SaySoundFontUnusable(const std::string& path) {
    std::fprintf(stderr, "zentrova: cannot read the soundfont %s, music is silent\n", path.c_str());
}

// The first soundfont of `paths` there is, read whole, and where it was found; or
// nothing, said in one line unless `quiet`.
std::shared_ptr<const std::string> ReadSoundFont(const std::vector<std::string>& paths, std::string& found,
                                                 bool quiet) {
    for (const std::string& path : paths) {
        FileProblem problem = FileProblem::None;
        if (auto bytes = ReadRegularFile(path, kMaxSoundFontBytes, &problem)) {
            found = path;
            return std::make_shared<const std::string>(std::move(*bytes));
        }
        if (problem != FileProblem::Missing) {
            found = path;
            if (!quiet) SaySoundFontUnusable(path);
            return nullptr;
        }
    }
    std::string looked;
    for (const std::string& path : paths) looked += (looked.empty() ? "" : ", ") + path;
    if (!quiet)
        std::fprintf(stderr, "zentrova: no General MIDI soundfont found (looked for %s), music is silent\n",
                     looked.c_str());
    return nullptr;
}

std::vector<std::string> OrSystemSoundFonts(std::vector<std::string> soundFonts) {
    if (soundFonts.empty()) soundFonts.assign(std::begin(kSoundFonts), std::end(kSoundFonts));
    return soundFonts;
}

}  // namespace

FluidMusic::FluidMusic(OutputMixer& mixer, std::vector<std::string> soundFonts)
    : mixer_(mixer), soundFonts_(OrSystemSoundFonts(std::move(soundFonts))) {}

FluidMusic::~FluidMusic() {
    if (thread_.joinable()) {
        {
            const std::lock_guard<std::mutex> guard(lock_);
            quit_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    CloseSynth();
}

std::optional<std::uint64_t> FluidMusic::Play(const std::string& bytes, std::uint32_t fromTick,
                                              std::optional<Loop> loop) {
    Stop();
    if (!thread_.joinable()) thread_ = std::thread(&FluidMusic::RenderLoop, this);
    std::uint64_t firstFrame = 0;
    {
        const std::lock_guard<std::mutex> guard(lock_);
        if (silent_) return std::nullopt;
        if (!(whole_ && kept_ && fromTick == pieceFromTick_ && bytes == pieceBytes_)) {
            pieceBytes_ = bytes;
            pieceFromTick_ = fromTick;
            ++renderRequests_;
            rendered_.clear();
            kept_ = true;
            whole_ = false;
        }
        nextBlock_ = 0;
        playing_ = true;
        pieceWritten_ = false;
        pieceFailed_ = false;
        // A piece without length has nothing to loop.
        loop_ = loop && loop->passFrames > 0 ? loop : std::nullopt;
        passLeft_ = loop_ ? loop_->firstPassFrames : 0;
        // Nothing is written while no piece plays, and what was written before the stop
        // is dropped: this piece starts here.
        firstFrame = mixer_.Music().WritePosition();
    }
    wake_.notify_one();  // the first block is rendered at once
    return firstFrame;
}

void FluidMusic::Stop() {
    const std::lock_guard<std::mutex> guard(lock_);
    if (!playing_) return;
    playing_ = false;
    // Only a piece in memory to its end is played from there again.
    if (!(whole_ && kept_)) {
        rendered_.clear();
        whole_ = false;
    }
    upsampler_.Reset();
    mixer_.StopMusic();
}

bool FluidMusic::PieceRendered() {
    const std::lock_guard<std::mutex> guard(lock_);
    return whole_;
}

bool FluidMusic::Silent() {
    const std::lock_guard<std::mutex> guard(lock_);
    return silent_ || pieceFailed_;
}

void FluidMusic::RenderLoop() {
    // Without the lock: the game may play and stop meanwhile.
    const bool usable = FindSynthesiser();
    std::unique_lock<std::mutex> guard(lock_);
    if (!usable) {
        silent_ = true;
        playing_ = false;
        return;
    }
    while (!quit_) {
        const bool fed = FeedRing();
        if (RenderBlock(guard) || fed) continue;
        if (HasFramesToWrite()) {
            // Asleep until the ring has room for a block (the device takes a buffer at a
            // time, so one buffer more); right after a stop, until the callback has
            // dropped what it held of the piece before.
            const std::size_t free = mixer_.Music().FreeFrames();
            const std::size_t frames = mixer_.MusicStopPending() ? 0 : kDeviceBlockFrames - std::min(free, kDeviceBlockFrames);
            wake_.wait_for(guard, std::chrono::microseconds((frames + kMusicBufferFrames) * 1000000 / kDeviceRate));
        } else {
            wake_.wait(guard);
        }
    }
}

// Loads FluidSynth, reads the soundfont and opens a synthesiser with it, which the
// first piece then uses; false, said in one line, when any of it fails.
bool FluidMusic::FindSynthesiser() {
    std::string why;
    fluid_ = LoadFluidSynth(&why);
    if (fluid_ == nullptr) {
        std::fprintf(stderr, "zentrova: cannot load FluidSynth (%s), music is silent\n", why.c_str());
        return false;
    }
    // The game says what matters itself, in one line.
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid_->fluid_set_log_function(level, nullptr, nullptr);
    return OpenSynth();
}

// A synthesiser with the soundfont read afresh: the file may have changed since the
// last piece. False, said once for the game's run, when there is none to be had.
bool FluidMusic::OpenSynth() {
    const auto soundFont = ReadSoundFont(soundFonts_, soundFontPath_, saidSynthFailed_);
    if (soundFont != nullptr) {
        settings_ = fluid_->new_fluid_settings();
        fluid_->fluid_settings_setnum(settings_, "synth.sample-rate", kSynthRate);
        fluid_->fluid_settings_setint(settings_, "synth.cpu-cores", 1);
        // Full level, as other players of General MIDI files give it (FluidSynth's own
        // default is a fifth of that), and voices enough for four parts and drums.
        fluid_->fluid_settings_setnum(settings_, "synth.gain", 1.0);
        fluid_->fluid_settings_setint(settings_, "synth.polyphony", 64);
        // Only the instruments a piece selects are taken from the soundfont.
        fluid_->fluid_settings_setint(settings_, "synth.dynamic-sample-loading", 1);
        // The player runs on the rendered samples, so it needs no timer thread of its own.
        fluid_->fluid_settings_setstr(settings_, "player.timing-source", "sample");
        synth_ = fluid_->new_fluid_synth(settings_);
        // The synthesiser holds the only reference to the bytes from here on.
        if (synth_ != nullptr && LoadSoundFontFromMemory(synth_, soundFont)) return true;
        CloseSynth();
        if (!saidSynthFailed_) SaySoundFontUnusable(soundFontPath_);
    }
    saidSynthFailed_ = true;
    return false;
}

void FluidMusic::CloseSynth() {
    ClosePlayer();
    if (synth_ != nullptr) fluid_->delete_fluid_synth(synth_);
    if (settings_ != nullptr) fluid_->delete_fluid_settings(settings_);
    synth_ = nullptr;
    settings_ = nullptr;
}

void FluidMusic::ClosePlayer() {
    if (player_ != nullptr) fluid_->delete_fluid_player(player_);
    player_ = nullptr;
}

bool FluidMusic::FeedRing() {
    MusicRing& ring = mixer_.Music();
    leftChannel_.resize(kSynthBlockFrames);
    rightChannel_.resize(kSynthBlockFrames);
    deviceBlock_.resize(kDeviceBlockFrames * kDeviceChannels);
    bool fed = false;
    while (playing_ && ring.FreeFrames() >= kDeviceBlockFrames) {
        if (!pieceWritten_ && !whole_ && rendered_.size() < kStreamAheadBlocks) break;
        pieceWritten_ = true;
        if (loop_ && passLeft_ == 0) StartNextPass();
        if (nextBlock_ < rendered_.size()) {
            const std::vector<std::int16_t>& block = rendered_[nextBlock_];
            for (int i = 0; i < kSynthBlockFrames; ++i) {
                leftChannel_[i] = static_cast<float>(block[2 * i]) / 32767.0f;
                rightChannel_[i] = static_cast<float>(block[2 * i + 1]) / 32767.0f;
            }
            upsampler_.Process(leftChannel_.data(), rightChannel_.data(), kSynthBlockFrames, deviceBlock_.data());
            if (kept_) {
                ++nextBlock_;
            } else {
                rendered_.pop_front();  // nextBlock_ stays 0
            }
        } else if (loop_ && whole_) {
            // The synthesiser finished the piece before its written end: silence up to it.
            std::fill(deviceBlock_.begin(), deviceBlock_.end(), std::int16_t{0});
        } else {
            break;
        }
        WritePart(loop_ ? static_cast<std::size_t>(std::min<std::uint64_t>(passLeft_, kDeviceBlockFrames))
                        : kDeviceBlockFrames);
        fed = true;
    }
    return fed;
}

// Writes the first `frames` of the device block. A looping piece's pass ends there
// at its own length, what the synthesiser made past it cut with a short fade so that
// the next pass follows without a click.
void FluidMusic::WritePart(std::size_t frames) {
    if (loop_) {
        for (std::size_t i = 0; i < frames; ++i) {
            const std::uint64_t left = passLeft_ - i;
            if (left >= kFadeFrames) continue;
            for (int c = 0; c < kDeviceChannels; ++c) {
                std::int16_t& sample = deviceBlock_[i * kDeviceChannels + static_cast<std::size_t>(c)];
                sample = static_cast<std::int16_t>(sample * static_cast<std::int64_t>(left) /
                                                   static_cast<std::int64_t>(kFadeFrames));
            }
        }
        passLeft_ -= frames;
    }
    mixer_.Music().Write(deviceBlock_.data(), frames);
}

// A looping piece begins again from its start: from memory when its rendering from
// the start is there, else rendered anew.
void FluidMusic::StartNextPass() {
    if (!(kept_ && pieceFromTick_ == 0)) {
        pieceFromTick_ = 0;
        ++renderRequests_;
        rendered_.clear();
        kept_ = true;
        whole_ = false;
    }
    nextBlock_ = 0;
    upsampler_.Reset();
    passLeft_ = loop_->passFrames;
}

// One block more of the piece asked for, when one is wanted.
bool FluidMusic::RenderBlock(std::unique_lock<std::mutex>& guard) {
    if (!BlockWanted()) {
        // A piece stopped before its end leaves its notes behind.
        if (!playing_) ClosePlayer();
        return false;
    }
    if (synth_ == nullptr) {
        if (OpenSynthUnlocked(guard)) return true;  // the request may have changed meanwhile: look again
        // This piece stays silent (said once); the next one tries again.
        pieceFailed_ = true;
        playing_ = false;
        return false;
    }
    if ((player_ == nullptr || playerRequest_ != renderRequests_) && !StartPlayer()) {
        playing_ = false;
        return false;
    }
    const std::uint32_t request = renderRequests_;
    // The synthesiser is the music thread's own: the game need not wait for it.
    guard.unlock();
    std::vector<std::int16_t> block = SynthesiseBlock();
    const bool ended = fluid_->fluid_player_get_status(player_) != FLUID_PLAYER_PLAYING;
    guard.lock();
    if (renderRequests_ != request || !playing_) return true;  // asked for something else meanwhile
    KeepBlock(std::move(block));
    if (ended) EndPiece();
    return true;
}

bool FluidMusic::HasFramesToWrite() const {
    return playing_ && (nextBlock_ < rendered_.size() || (loop_ && (whole_ || passLeft_ == 0)));
}

bool FluidMusic::BlockWanted() const {
    return playing_ && !whole_ && (kept_ || rendered_.size() < kStreamAheadBlocks);
}

// A synthesiser for the next piece, from the soundfont's bytes (about 20 ms): the
// game need not wait for it.
bool FluidMusic::OpenSynthUnlocked(std::unique_lock<std::mutex>& guard) {
    guard.unlock();
    const bool opened = OpenSynth();
    guard.lock();
    return opened;
}

// A player for the rendering asked for, on a synthesiser fallen silent.
bool FluidMusic::StartPlayer() {
    ClosePlayer();
    fluid_->fluid_synth_all_sounds_off(synth_, -1);
    player_ = fluid_->new_fluid_player(synth_);
    // From memory: the player would otherwise open the file again.
    if (player_ == nullptr ||
        fluid_->fluid_player_add_mem(player_, pieceBytes_.data(), pieceBytes_.size()) != FLUID_OK)
        return false;
    if (pieceFromTick_ > 0) fluid_->fluid_player_seek(player_, static_cast<int>(pieceFromTick_));
    fluid_->fluid_player_play(player_);
    playerRequest_ = renderRequests_;
    return true;
}

std::vector<std::int16_t> FluidMusic::SynthesiseBlock() {
    std::vector<std::int16_t> block(kSynthBlockFrames * kDeviceChannels);
    fluid_->fluid_synth_write_s16(synth_, kSynthBlockFrames, block.data(), 0, 2, block.data(), 1, 2);
    synthesisedBlocks_.fetch_add(1, std::memory_order_relaxed);
    return block;
}

void FluidMusic::KeepBlock(std::vector<std::int16_t> block) {
    rendered_.push_back(std::move(block));
    if (kept_ && rendered_.size() == kMaxKeptBlocks) {
        // Too long to keep: from here on only what the ring has not taken stays.
        kept_ = false;
        rendered_.erase(rendered_.begin(), rendered_.begin() + static_cast<std::ptrdiff_t>(nextBlock_));
        nextBlock_ = 0;
    }
}

void FluidMusic::EndPiece() {
    whole_ = true;
    // The synthesiser holds the soundfont's bytes and samples: free it, and give the
    // memory back. The next piece reads the soundfont again.
    CloseSynth();
    malloc_trim(0);
}

}  // namespace platform::audio
