// 16-bit PCM WAVE files: writing the game's sounds and reading them back.
#pragma once

#include <cstdint>
#include <vector>

namespace datagen::wave {

struct Pcm {
    int sampleRate = 44100;
    int channels = 1;
    int bitsPerSample = 16;
    std::vector<std::int16_t> samples;  // interleaved when there are several channels
};

std::vector<std::uint8_t> Encode(const Pcm& pcm);

// Reads a PCM WAVE file, skipping chunks other than "fmt " and "data". Throws
// std::runtime_error for anything else, or for formats other than 16-bit PCM.
Pcm Decode(const std::vector<std::uint8_t>& file);

}  // namespace datagen::wave
