#include "platform/audio/FluidMusic.h"

#include <SDL_mixer.h>
#include <fluidsynth.h>

#include <cstdio>
#include <fstream>

namespace platform {

namespace {

// The small General MIDI soundfont first: Debian's default may be one of 150 MB.
constexpr const char* kSoundFonts[] = {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
                                       "/usr/share/sounds/sf3/default-GM.sf3"};

const char* FindSoundFont() {
    for (const char* path : kSoundFonts) {
        if (std::ifstream(path, std::ios::binary)) return path;
    }
    return nullptr;
}

}  // namespace

FluidMusic::FluidMusic(int sampleRate) : sampleRate_(sampleRate) {}

FluidMusic::~FluidMusic() {
    Mix_HookMusic(nullptr, nullptr);  // returns once the mixer no longer renders us
    if (player_ != nullptr) delete_fluid_player(player_);
    if (synth_ != nullptr) delete_fluid_synth(synth_);
    if (settings_ != nullptr) delete_fluid_settings(settings_);
}

bool FluidMusic::EnsureSynth() {
    if (triedSynth_) return synth_ != nullptr;
    triedSynth_ = true;
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);  // the game says what matters itself
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    const char* soundFont = FindSoundFont();
    if (soundFont == nullptr) {
        std::fprintf(stderr, "zentrova: no General MIDI soundfont found, music is silent\n");
        return false;
    }
    settings_ = new_fluid_settings();
    fluid_settings_setnum(settings_, "synth.sample-rate", sampleRate_);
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
    if (synth_ == nullptr || fluid_synth_sfload(synth_, soundFont, 1) == FLUID_FAILED) {
        std::fprintf(stderr, "zentrova: the soundfont %s could not be loaded, music is silent\n", soundFont);
        if (synth_ != nullptr) delete_fluid_synth(synth_);
        synth_ = nullptr;
        return false;
    }
    Mix_HookMusic(&FluidMusic::Render, this);
    return true;
}

bool FluidMusic::Play(const std::string& path, std::uint32_t fromTick) {
    Stop();
    if (!EnsureSynth()) return false;
    fluid_player_t* player = new_fluid_player(synth_);
    if (player == nullptr || fluid_player_add(player, path.c_str()) != FLUID_OK) {
        if (player != nullptr) delete_fluid_player(player);
        return false;
    }
    if (fromTick > 0) fluid_player_seek(player, static_cast<int>(fromTick));
    const std::lock_guard<std::mutex> guard(lock_);
    player_ = player;
    fluid_player_play(player_);
    return true;
}

void FluidMusic::Stop() {
    if (synth_ == nullptr) return;
    const std::lock_guard<std::mutex> guard(lock_);
    if (player_ == nullptr) return;
    fluid_player_stop(player_);
    delete_fluid_player(player_);
    player_ = nullptr;
    fluid_synth_all_sounds_off(synth_, -1);
}

void FluidMusic::Render(void* self, std::uint8_t* stream, int length) {
    auto& music = *static_cast<FluidMusic*>(self);
    const std::lock_guard<std::mutex> guard(music.lock_);
    // Between pieces the mixer's silence is left as it is: nothing to synthesise.
    if (music.player_ == nullptr) return;
    fluid_synth_write_s16(music.synth_, length / 4, stream, 0, 2, stream, 1, 2);
}

}  // namespace platform
