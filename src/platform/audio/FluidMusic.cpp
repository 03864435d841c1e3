#include "platform/audio/FluidMusic.h"

#include <fluidsynth.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/RegularFile.h"
#include "platform/audio/AudioFormat.h"
#include "platform/audio/LibraryMessages.h"
#include "platform/audio/OutputMixer.h"

namespace platform::audio {

namespace {

// The small General MIDI soundfont first: Debian's default may be one of 150 MB.
constexpr const char* kSoundFonts[] = {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
                                       "/usr/share/sounds/sf3/default-GM.sf3"};
// The largest General MIDI soundfont Debian ships is about 150 MB; only the samples
// a piece uses are read from it.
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
// the synthesiser's last notes. A longer one is rendered two blocks ahead.
constexpr std::size_t kMaxKeptBlocks = 64 * kSynthRate / kSynthBlockFrames;
constexpr std::size_t kStreamAheadBlocks = 2;

void SaySoundFontUnusable(const std::string& path) {
    std::fprintf(stderr, "zentrova: cannot read the soundfont %s, music is silent\n", path.c_str());
}

// A soundfont FluidSynth cannot read is offered to libinstpatch too, which
// complains in GLib's log; the game names the soundfont itself.
bool LoadSoundFont(fluid_synth_t* synth, const std::string& path) {
    const QuietGLibLog quiet;
    return fluid_synth_sfload(synth, path.c_str(), 1) != FLUID_FAILED;
}

}  // namespace

FluidMusic::FluidMusic(OutputMixer& mixer, std::vector<std::string> soundFonts)
    : mixer_(mixer), soundFonts_(std::move(soundFonts)) {
    if (soundFonts_.empty()) soundFonts_.assign(std::begin(kSoundFonts), std::end(kSoundFonts));
}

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

const std::string* FluidMusic::FindSoundFont() const {
    for (const std::string& path : soundFonts_) {
        const FileProblem problem = CheckRegularFile(path, kMaxSoundFontBytes);
        if (problem == FileProblem::None) return &path;
        if (problem != FileProblem::Missing) {
            SaySoundFontUnusable(path);
            return nullptr;
        }
    }
    std::string looked;
    for (const std::string& path : soundFonts_) looked += (looked.empty() ? "" : ", ") + path;
    std::fprintf(stderr, "zentrova: no General MIDI soundfont found (looked for %s), music is silent\n",
                 looked.c_str());
    return nullptr;
}

bool FluidMusic::OpenSynth() {
    settings_ = new_fluid_settings();
    fluid_settings_setnum(settings_, "synth.sample-rate", kSynthRate);
    fluid_settings_setint(settings_, "synth.cpu-cores", 1);
    // Full level, as other players of General MIDI files give it (FluidSynth's own
    // default is a fifth of that), and voices enough for four parts and drums.
    fluid_settings_setnum(settings_, "synth.gain", 1.0);
    fluid_settings_setint(settings_, "synth.polyphony", 64);
    // Only the instruments a piece selects are read from the soundfont.
    fluid_settings_setint(settings_, "synth.dynamic-sample-loading", 1);
    // The player runs on the rendered samples, so it needs no timer thread of its own.
    fluid_settings_setstr(settings_, "player.timing-source", "sample");
    synth_ = new_fluid_synth(settings_);
    if (synth_ != nullptr && LoadSoundFont(synth_, *soundFont_)) return true;
    CloseSynth();
    return false;
}

void FluidMusic::CloseSynth() {
    if (player_ != nullptr) delete_fluid_player(player_);
    if (synth_ != nullptr) delete_fluid_synth(synth_);
    if (settings_ != nullptr) delete_fluid_settings(settings_);
    player_ = nullptr;
    synth_ = nullptr;
    settings_ = nullptr;
}

FluidMusic::Start FluidMusic::Play(const std::string& bytes, std::uint32_t fromTick) {
    Stop();
    if (!triedSoundFont_) {
        triedSoundFont_ = true;
        // The game says what matters itself, in one line.
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, nullptr, nullptr);
        soundFont_ = FindSoundFont();
        // Opened here once to know that the soundfont is usable; the music thread
        // opens it again whenever a new piece needs it.
        if (soundFont_ != nullptr && !OpenSynth()) {
            SaySoundFontUnusable(*soundFont_);
            soundFont_ = nullptr;
        }
        if (soundFont_ != nullptr) thread_ = std::thread(&FluidMusic::RenderLoop, this);
    }
    if (soundFont_ == nullptr) return Start::NoSynth;
    {
        const std::lock_guard<std::mutex> guard(lock_);
        if (!(whole_ && kept_ && fromTick == pieceFromTick_ && bytes == pieceBytes_)) {
            pieceBytes_ = bytes;
            pieceFromTick_ = fromTick;
            ++piece_;
            rendered_.clear();
            kept_ = true;
            whole_ = false;
        }
        nextBlock_ = 0;
        playing_ = true;
    }
    wake_.notify_one();  // the first block is rendered at once
    return Start::Playing;
}

void FluidMusic::Stop() {
    if (soundFont_ == nullptr) return;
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

void FluidMusic::RenderLoop() {
    std::unique_lock<std::mutex> guard(lock_);
    while (!quit_) {
        const bool fed = FeedRing();
        if (RenderBlock(guard) || fed) continue;
        if (playing_ && nextBlock_ < rendered_.size()) {
            // Asleep until the ring has room for a block (the device takes a buffer at a
            // time, so one buffer more); right after a stop, until the callback has
            // dropped what it held of the piece before.
            const std::size_t free = mixer_.Music().FreeFrames();
            const std::size_t frames = mixer_.MusicStopPending() ? 0 : kDeviceBlockFrames - std::min(free, kDeviceBlockFrames);
            wake_.wait_for(guard, std::chrono::microseconds((frames + kDeviceBufferFrames) * 1000000 / kDeviceRate));
        } else {
            wake_.wait(guard);
        }
    }
}

bool FluidMusic::FeedRing() {
    MusicRing& ring = mixer_.Music();
    left_.resize(kSynthBlockFrames);
    right_.resize(kSynthBlockFrames);
    deviceBlock_.resize(kDeviceBlockFrames * kDeviceChannels);
    bool fed = false;
    while (playing_ && nextBlock_ < rendered_.size() && ring.FreeFrames() >= kDeviceBlockFrames) {
        const std::vector<std::int16_t>& block = rendered_[nextBlock_];
        for (int i = 0; i < kSynthBlockFrames; ++i) {
            left_[i] = static_cast<float>(block[2 * i]) / 32767.0f;
            right_[i] = static_cast<float>(block[2 * i + 1]) / 32767.0f;
        }
        upsampler_.Process(left_.data(), right_.data(), kSynthBlockFrames, deviceBlock_.data());
        ring.Write(deviceBlock_.data(), kDeviceBlockFrames);
        if (kept_) {
            ++nextBlock_;
        } else {
            rendered_.pop_front();  // nextBlock_ stays 0
        }
        fed = true;
    }
    return fed;
}

bool FluidMusic::RenderBlock(std::unique_lock<std::mutex>& guard) {
    const bool wanted = playing_ && !whole_ && (kept_ || rendered_.size() < kStreamAheadBlocks);
    if (!wanted) {
        // A piece stopped before its end leaves its notes behind.
        if (player_ != nullptr && !playing_) {
            delete_fluid_player(player_);
            player_ = nullptr;
        }
        return false;
    }
    const std::uint32_t piece = piece_;
    if (player_ != nullptr && playerPiece_ != piece) {
        delete_fluid_player(player_);
        player_ = nullptr;
    }
    if (player_ == nullptr) {
        if (synth_ == nullptr) {
            guard.unlock();  // reading the soundfont takes about 20 ms
            const bool opened = OpenSynth();
            guard.lock();
            if (opened) return true;  // the request may have changed meanwhile: look again
            // The soundfont has gone since it was first read: silence.
            if (!saidSoundFontGone_)
                SaySoundFontUnusable(*soundFont_);
            saidSoundFontGone_ = true;
            playing_ = false;
            return false;
        }
        fluid_synth_all_sounds_off(synth_, -1);
        player_ = new_fluid_player(synth_);
        // From memory: the player would otherwise open the file again.
        if (player_ == nullptr || fluid_player_add_mem(player_, pieceBytes_.data(), pieceBytes_.size()) != FLUID_OK) {
            playing_ = false;
            return false;
        }
        if (pieceFromTick_ > 0) fluid_player_seek(player_, static_cast<int>(pieceFromTick_));
        fluid_player_play(player_);
        playerPiece_ = piece;
    }
    // The synthesiser is the music thread's own: the game need not wait for it.
    guard.unlock();
    std::vector<std::int16_t> block(kSynthBlockFrames * kDeviceChannels);
    fluid_synth_write_s16(synth_, kSynthBlockFrames, block.data(), 0, 2, block.data(), 1, 2);
    const bool ended = fluid_player_get_status(player_) != FLUID_PLAYER_PLAYING;
    guard.lock();
    if (piece_ != piece || !playing_) return true;  // asked for something else meanwhile
    rendered_.push_back(std::move(block));
    if (kept_ && rendered_.size() == kMaxKeptBlocks) {
        kept_ = false;
        rendered_.erase(rendered_.begin(), rendered_.begin() + static_cast<std::ptrdiff_t>(nextBlock_));
        nextBlock_ = 0;
    }
    if (ended) {
        whole_ = true;
        // The synthesiser holds the soundfont's samples: free it, and give the memory back.
        CloseSynth();
        malloc_trim(0);
    }
    return true;
}

}  // namespace platform::audio
