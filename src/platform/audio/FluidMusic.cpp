#include "platform/audio/FluidMusic.h"

#include <fluidsynth.h>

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

// The synthesiser's cost grows with its rate: at 22.05 kHz, half the device's, the
// title music costs about 1.3 % of a core, and doubling the rate exactly is a cheap
// filter of our own. It renders 4096 frames (186 ms) a call and
// the music thread keeps the ring topped up, waking about once a block; a play or a
// stop from the game waits at most for the block being rendered (2-3 ms).
constexpr int kSynthRate = 22050;
constexpr int kSynthBlockFrames = 4096;
constexpr auto kRenderPeriod = std::chrono::milliseconds(1000 * kSynthBlockFrames / kSynthRate);
static_assert(kDeviceRate == 2 * kSynthRate, "the upsampler doubles the rate");
constexpr std::size_t kDeviceBlockFrames = 2 * kSynthBlockFrames;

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
    if (player_ != nullptr) delete_fluid_player(player_);
    if (synth_ != nullptr) delete_fluid_synth(synth_);
    if (settings_ != nullptr) delete_fluid_settings(settings_);
}

const std::string* FluidMusic::FindSoundFont() const {
    for (const std::string& path : soundFonts_) {
        const FileProblem problem = CheckRegularFile(path, kMaxSoundFontBytes);
        if (problem == FileProblem::None) return &path;
        if (problem != FileProblem::Missing) {
            std::fprintf(stderr, "zentrova: cannot read the soundfont %s, music is silent\n", path.c_str());
            return nullptr;
        }
    }
    std::string looked;
    for (const std::string& path : soundFonts_) looked += (looked.empty() ? "" : ", ") + path;
    std::fprintf(stderr, "zentrova: no General MIDI soundfont found (looked for %s), music is silent\n",
                 looked.c_str());
    return nullptr;
}

bool FluidMusic::EnsureSynth() {
    if (triedSynth_) return synth_ != nullptr;
    triedSynth_ = true;
    // The game says what matters itself, in one line.
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid_set_log_function(level, nullptr, nullptr);
    const std::string* soundFont = FindSoundFont();
    if (soundFont == nullptr) return false;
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
    if (synth_ == nullptr || !LoadSoundFont(synth_, *soundFont)) {
        std::fprintf(stderr, "zentrova: cannot read the soundfont %s, music is silent\n", soundFont->c_str());
        if (synth_ != nullptr) delete_fluid_synth(synth_);
        synth_ = nullptr;
        return false;
    }
    thread_ = std::thread(&FluidMusic::RenderLoop, this);
    return true;
}

FluidMusic::Start FluidMusic::Play(const std::string& bytes, std::uint32_t fromTick) {
    Stop();
    if (!EnsureSynth()) return Start::NoSynth;
    fluid_player_t* player = new_fluid_player(synth_);
    // From memory: the player would otherwise open the file again on the music thread.
    if (player == nullptr || fluid_player_add_mem(player, bytes.data(), bytes.size()) != FLUID_OK) {
        if (player != nullptr) delete_fluid_player(player);
        return Start::BadFile;
    }
    if (fromTick > 0) fluid_player_seek(player, static_cast<int>(fromTick));
    {
        const std::lock_guard<std::mutex> guard(lock_);
        player_ = player;
        fluid_player_play(player_);
    }
    wake_.notify_one();  // the first block is rendered at once
    return Start::Playing;
}

void FluidMusic::Stop() {
    if (synth_ == nullptr) return;
    const std::lock_guard<std::mutex> guard(lock_);
    if (player_ == nullptr) return;
    fluid_player_stop(player_);
    delete_fluid_player(player_);
    player_ = nullptr;
    fluid_synth_all_sounds_off(synth_, -1);
    upsampler_.Reset();
    mixer_.StopMusic();
}

void FluidMusic::RenderLoop() {
    std::unique_lock<std::mutex> guard(lock_);
    while (!quit_) {
        RenderAhead();
        if (player_ == nullptr) {
            wake_.wait(guard);
        } else {
            wake_.wait_for(guard, kRenderPeriod);
        }
    }
}

void FluidMusic::RenderAhead() {
    MusicRing& ring = mixer_.Music();
    left_.resize(kSynthBlockFrames);
    right_.resize(kSynthBlockFrames);
    deviceBlock_.resize(kDeviceBlockFrames * kDeviceChannels);
    while (player_ != nullptr && ring.FreeFrames() >= kDeviceBlockFrames) {
        fluid_synth_write_float(synth_, kSynthBlockFrames, left_.data(), 0, 1, right_.data(), 0, 1);
        upsampler_.Process(left_.data(), right_.data(), kSynthBlockFrames, deviceBlock_.data());
        ring.Write(deviceBlock_.data(), kDeviceBlockFrames);
    }
}

}  // namespace platform::audio
