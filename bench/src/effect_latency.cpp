// Effect latency: how long after the game asks for a sound its first sample reaches
// the device. Runs the game's own SdlAudio on SDL's disk driver (SDL_AUDIODRIVER=disk,
// SDL_DISKAUDIOFILE=the stream), which writes one device buffer per period in real
// time, right after mixing it. A post-mix hook notes the wall-clock moment of every
// buffer, so every frame of the written stream has the moment it went to the device.
// For each play: the stream position at the moment of the call (the frames written
// before it), the onset of the sound in the written stream (its first non-silent
// frame after that position), and the time from the call to the writing of the onset.
// A sound card also keeps the buffer before it queued, so one device buffer is added
// for the latency at a card. The four waves are played in turn, spaced by their own
// length and a random 50-150 ms, so that every play starts from silence and at any
// phase of the device period.
// Usage: zentrova_bench_latency GAME_FOLDER   (BENCH_PLAYS: 50)
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/SdlAudio.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kMaxBuffers = 1 << 17;
std::vector<Clock::time_point> bufferTimes(kMaxBuffers);
std::atomic<std::size_t> buffersWritten{0};
std::atomic<int> bufferBytes{0};

void NoteBuffer(void*, Uint8*, int length) {
    const std::size_t at = buffersWritten.load(std::memory_order_relaxed);
    if (at < kMaxBuffers) bufferTimes[at] = Clock::now();
    bufferBytes.store(length, std::memory_order_relaxed);
    buffersWritten.store(at + 1, std::memory_order_release);
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const std::size_t at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[at];
}

int WaveLengthMs(const std::string& path) {
    SDL_AudioSpec wave;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(path.c_str(), &wave, &data, &length) == nullptr) return 0;
    SDL_FreeWAV(data);
    return static_cast<int>(length * 1000ull / (SDL_AUDIO_BITSIZE(wave.format) / 8 * wave.channels) / wave.freq);
}

struct Play {
    std::string wave;
    bool first = false;
    Clock::time_point called;
    double callMs = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const char* stream = std::getenv("SDL_DISKAUDIOFILE");
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (argc != 2 || stream == nullptr || driver == nullptr || std::string(driver) != "disk") {
        std::fprintf(stderr, "usage: SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=FILE %s GAME_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/wav/";
    const char* names[] = {"wave01.wav", "wave02.wav", "wave03.wav", "wave04.wav"};
    const int plays = std::getenv("BENCH_PLAYS") ? std::atoi(std::getenv("BENCH_PLAYS")) : 50;

    std::vector<Play> done;
    int rate = 0;
    {
        platform::SdlAudio audio;
        audio.PreloadWaves(folder);
        audio.PlayWave("", 1);  // opens the device and reads the waves, as the title music does
        Uint16 format = 0;
        int channels = 0;
        if (Mix_QuerySpec(&rate, &format, &channels) == 0) {
            std::fprintf(stderr, "bench: no sound device\n");
            return 2;
        }
        Mix_SetPostMix(&NoteBuffer, nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        int lengths[4];
        for (int i = 0; i < 4; ++i) lengths[i] = WaveLengthMs(folder + names[i]);

        std::mt19937 random(13);
        std::uniform_int_distribution<int> spacing(50, 150);
        for (int i = 0; i < plays; ++i) {
            Play play{names[i % 4], i < 4, {}, 0};
            play.called = Clock::now();
            audio.PlayWave(folder + play.wave, 1);
            play.callMs = Ms(Clock::now() - play.called);
            done.push_back(play);
            std::this_thread::sleep_for(std::chrono::milliseconds(lengths[i % 4] + spacing(random)));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        Mix_SetPostMix(nullptr, nullptr);
    }  // closes the device: the stream is complete

    std::ifstream in(stream, std::ios::binary);
    std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto* samples = reinterpret_cast<const std::int16_t*>(raw.data());
    const std::size_t frames = raw.size() / 4;
    const std::size_t written = std::min(buffersWritten.load(), kMaxBuffers);
    const std::size_t bufferFrames = static_cast<std::size_t>(bufferBytes.load()) / 4;
    const double bufferMs = 1000.0 * static_cast<double>(bufferFrames) / rate;
    // Buffers mixed before the hook was set are in the stream too; the hook's first
    // buffer is the one that lines the two up.
    const std::size_t firstNoted = frames / bufferFrames - written;

    std::vector<double> atDisk, atCard, firstAtCard, callMs;
    for (const Play& play : done) {
        const std::size_t before =
            static_cast<std::size_t>(std::lower_bound(bufferTimes.begin(), bufferTimes.begin() + written, play.called) -
                                     bufferTimes.begin());
        std::size_t onset = (firstNoted + before) * bufferFrames;
        while (onset < frames && samples[2 * onset] == 0 && samples[2 * onset + 1] == 0) ++onset;
        const std::size_t buffer = onset / bufferFrames - firstNoted;
        if (onset >= frames || buffer >= written) {
            std::fprintf(stderr, "bench: %s: no onset found\n", play.wave.c_str());
            return 1;
        }
        const double disk = Ms(bufferTimes[buffer] - play.called) +
                            1000.0 * static_cast<double>(onset % bufferFrames) / rate;
        atDisk.push_back(disk);
        atCard.push_back(disk + bufferMs);
        if (play.first) firstAtCard.push_back(disk + bufferMs);
        callMs.push_back(play.callMs);
        if (play.first)
            std::printf("first play of %s: %.1f ms at the disk device, %.1f ms at a card, the call took %.3f ms\n",
                        play.wave.c_str(), disk, disk + bufferMs, play.callMs);
    }
    std::printf("device: %d Hz, %zu-frame buffers (%.1f ms), %zu plays\n", rate, bufferFrames, bufferMs, atDisk.size());
    std::printf("call to first sample written by the disk device: median %.1f, p95 %.1f, max %.1f ms\n",
                Percentile(atDisk, 0.5), Percentile(atDisk, 0.95), Percentile(atDisk, 1.0));
    std::printf("with the one buffer a card keeps queued:         median %.1f, p95 %.1f, max %.1f ms\n",
                Percentile(atCard, 0.5), Percentile(atCard, 0.95), Percentile(atCard, 1.0));
    std::printf("PlayWave itself returned in: median %.3f, max %.3f ms\n", Percentile(callMs, 0.5),
                Percentile(callMs, 1.0));
    std::printf("RESULT device_buffer_ms %.1f\n", bufferMs);
    std::printf("RESULT latency_p95_ms %.1f\n", Percentile(atCard, 0.95));
    std::printf("RESULT latency_first_max_ms %.1f\n", Percentile(firstAtCard, 1.0));
    return 0;
}
