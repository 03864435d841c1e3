// wave01 a right answer: two bell strokes rising a fourth, E6 then A6.
// wave02 a neutral wooden tick; it also counts the 3-2-1 down and each result
//        figure, so it stays short, mid-pitched and plain.
// wave03 the count-down's start: a bright C major run up to C7, held and left to ring.
// wave04 a menu choice: a soft, low, very short click.
#include "Sounds.h"

#include "Synth.h"
#include "WaveFile.h"

namespace datagen {
namespace {

using synth::Voice;

std::vector<std::uint8_t> Pack(const Voice& voice, double peakDbfs, double fadeIn, double fadeOut) {
    wave::Pcm pcm;
    pcm.sampleRate = synth::kSampleRate;
    pcm.samples = voice.Finish(peakDbfs, fadeIn, fadeOut);
    return wave::Encode(pcm);
}

std::vector<std::uint8_t> RightChime() {
    Voice v(0.62);
    v.Bell(0.0, 1318.51, 0.8, 0.16);
    v.Bell(0.085, 1760.0, 1.0, 0.22);
    return Pack(v, -4.0, 0.002, 0.08);
}

std::vector<std::uint8_t> Tick() {
    Voice v(0.085);
    v.Partial(0.0, 1180.0, 1.0, 0.011, 0.0008);
    v.Partial(0.0, 2950.0, 0.25, 0.005, 0.0008);
    v.Noise(0.0, 0.35, 0.003, 4000.0, 0x5EED02u);
    return Pack(v, -6.0, 0.0008, 0.02);
}

std::vector<std::uint8_t> StartFanfare() {
    Voice v(0.9);
    const double run[] = {1046.50, 1318.51, 1567.98, 2093.00};  // C6 E6 G6 C7
    for (int i = 0; i < 4; ++i) v.Struck(0.055 * i, run[i], i == 3 ? 1.0 : 0.7, i == 3 ? 0.32 : 0.12, 5);
    // The chord under the top note, so the end rings full rather than thin.
    v.Struck(0.165, 1046.50, 0.35, 0.3, 3);
    v.Struck(0.165, 1567.98, 0.3, 0.3, 3);
    return Pack(v, -3.5, 0.002, 0.12);
}

std::vector<std::uint8_t> MenuClick() {
    Voice v(0.045);
    v.Partial(0.0, 600.0, 1.0, 0.0035, 0.001);
    v.Noise(0.0, 0.6, 0.0018, 3000.0, 0x5EED04u);
    return Pack(v, -10.0, 0.001, 0.015);
}

}  // namespace

std::vector<Sound> AllSounds() {
    return {
        {"wav/wave01.wav", RightChime},
        {"wav/wave02.wav", Tick},
        {"wav/wave03.wav", StartFanfare},
        {"wav/wave04.wav", MenuClick},
    };
}

}  // namespace datagen
