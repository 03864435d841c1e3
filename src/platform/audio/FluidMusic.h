// MIDI music through FluidSynth, rendered into SDL_mixer's music hook. Driving the
// synthesiser ourselves lets it load only the instruments a piece uses (the whole
// General MIDI soundfont would cost several megabytes more) and keep one synthesiser
// for every piece of the game.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

struct _fluid_hashtable_t;
struct _fluid_synth_t;
struct _fluid_player_t;

namespace platform {

class FluidMusic {
public:
    // The mixer must be open at sampleRate, stereo, signed 16-bit.
    explicit FluidMusic(int sampleRate);
    ~FluidMusic();
    FluidMusic(const FluidMusic&) = delete;
    FluidMusic& operator=(const FluidMusic&) = delete;

    // Starts the file from the given tick; false when the synthesiser will not take it.
    bool Play(const std::string& path, std::uint32_t fromTick);
    // Ends the piece that is playing, if any, and silences its notes.
    void Stop();

private:
    static void Render(void* self, std::uint8_t* stream, int length);
    bool EnsureSynth();

    int sampleRate_;
    bool triedSynth_ = false;
    _fluid_hashtable_t* settings_ = nullptr;
    _fluid_synth_t* synth_ = nullptr;
    _fluid_player_t* player_ = nullptr;
    std::mutex lock_;  // the player is rendered on the mixer's thread
};

}  // namespace platform
