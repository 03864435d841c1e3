// MIDI music through FluidSynth on a thread of its own. The synthesiser runs at a
// low rate in large blocks (its cost grows with both the rate and the number of
// calls), is resampled cleanly to the device rate and written ahead into the mixer's
// music ring, which the small device callback drains. Driving the synthesiser
// ourselves also lets it load only the instruments a piece uses.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/Upsampler.h"

struct _fluid_hashtable_t;
struct _fluid_synth_t;
struct _fluid_player_t;

namespace platform::audio {

class OutputMixer;

class FluidMusic {
public:
    enum class Start { Playing, NoSynth, BadFile };

    // soundFonts: where to look for a General MIDI soundfont, first usable one wins;
    // empty for the system's own places.
    FluidMusic(OutputMixer& mixer, std::vector<std::string> soundFonts);
    ~FluidMusic();
    FluidMusic(const FluidMusic&) = delete;
    FluidMusic& operator=(const FluidMusic&) = delete;

    // Starts the MIDI file in `bytes` from the given tick. NoSynth when there is no
    // usable soundfont (said once, naming it), BadFile when the synthesiser will not
    // take the file.
    Start Play(const std::string& bytes, std::uint32_t fromTick);
    // Ends the piece that is playing, if any: its notes and what was rendered ahead
    // fade out at once.
    void Stop();

private:
    const std::string* FindSoundFont() const;
    bool EnsureSynth();
    void RenderLoop();
    void RenderAhead();

    OutputMixer& mixer_;
    std::vector<std::string> soundFonts_;
    // The music thread's.
    std::vector<float> left_;
    std::vector<float> right_;
    std::vector<std::int16_t> deviceBlock_;
    Upsampler upsampler_;
    bool triedSynth_ = false;
    _fluid_hashtable_t* settings_ = nullptr;
    _fluid_synth_t* synth_ = nullptr;
    _fluid_player_t* player_ = nullptr;

    // Between the game thread and the music thread only; the device callback never
    // takes it.
    std::mutex lock_;
    std::condition_variable wake_;
    bool quit_ = false;
    std::thread thread_;
};

}  // namespace platform::audio
