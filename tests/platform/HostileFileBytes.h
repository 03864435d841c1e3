// Small hand-made GIF and WAVE files for the tests of what the game refuses: each a
// valid file of a given size or shape, which a test then makes lie in one place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hostile {

inline void Little(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

// A GIF89a whose logical screen is screenW x screenH and whose one image is w x h at
// (left, top), with two global colours and, when asked, a graphic control extension
// before the image. Its image data is the shortest valid stream (a clear code and
// the end code), so a GIF claiming 8192 x 4095 pixels takes 34 bytes.
inline std::string Gif(unsigned screenW, unsigned screenH, unsigned w, unsigned h, unsigned left = 0, unsigned top = 0,
                       bool extension = false) {
    std::string gif = "GIF89a";
    Little(gif, screenW, 2);
    Little(gif, screenH, 2);
    gif += std::string("\x80\x00\x00", 3);               // a global table of 2 colours
    gif += std::string("\xff\x00\x00\x00\x00\xff", 6);   // red, blue
    if (extension) gif += std::string("\x21\xf9\x04\x00\x00\x00\x00\x00", 8);
    gif.push_back('\x2c');
    Little(gif, left, 2);
    Little(gif, top, 2);
    Little(gif, w, 2);
    Little(gif, h, 2);
    gif.push_back('\x00');
    // LZW code size 2: the clear code 4 and the end code 5 in 3 bits each, in one sub-block.
    gif += std::string("\x02\x01\x2c\x00", 4);
    gif.push_back('\x3b');
    return gif;
}

struct WaveShape {
    std::uint16_t format = 1;  // PCM
    std::uint16_t channels = 1;
    std::uint32_t rate = 44100;
    std::uint16_t bits = 16;
};

// A WAVE file with the given data chunk; the data chunk's claimed size and the RIFF
// size may be set to lie.
inline std::string Wave(const std::string& data, WaveShape shape = {}, std::uint64_t dataClaims = ~0ULL,
                        std::uint64_t riffClaims = ~0ULL) {
    std::string wave = "RIFF";
    Little(wave, static_cast<std::uint32_t>(riffClaims != ~0ULL ? riffClaims : 36 + data.size() + data.size() % 2), 4);
    wave += "WAVEfmt ";
    Little(wave, 16, 4);
    Little(wave, shape.format, 2);
    Little(wave, shape.channels, 2);
    Little(wave, shape.rate, 4);
    const std::uint32_t block = shape.channels * shape.bits / 8u;
    Little(wave, shape.rate * block, 4);
    Little(wave, block, 2);
    Little(wave, shape.bits, 2);
    wave += "data";
    Little(wave, static_cast<std::uint32_t>(dataClaims != ~0ULL ? dataClaims : data.size()), 4);
    wave += data;
    if (data.size() % 2 != 0) wave.push_back('\0');
    return wave;
}

// A wave whose fmt chunk follows an odd-sized chunk of its own and that chunk's pad
// byte, as a LIST chunk of three bytes leaves it.
inline std::string WaveAfterAnOddChunk(const std::string& data, WaveShape shape = {}) {
    const std::string wave = Wave(data, shape, ~0ULL, 36 + data.size() + data.size() % 2 + 12);
    return wave.substr(0, 12) + std::string("LIST\x03\x00\x00\x00" "abc\0", 12) + wave.substr(12);
}

struct NamedBytes {
    const char* name;
    std::string bytes;
};

// Waves that lie about their sizes or hold no frame: every wave reader refuses them.
inline std::vector<NamedBytes> WavesThatLieOrHoldNoFrame() {
    const std::string silence(400, '\0');
    const std::string good = Wave(silence);
    return {
        {"one byte", "R"},
        {"nothing at all", ""},
        {"the header alone", good.substr(0, 12)},
        {"a data chunk claiming 4 GiB", Wave(std::string(4000, '\0'), {}, 0xFFFFFFFFu)},
        {"a data chunk one byte longer than the file", Wave(silence, {}, 401)},
        {"a fmt chunk claiming more than the file", good.substr(0, 16) + std::string("\xff\xff\x00\x00", 4) + good.substr(20)},
        {"a RIFF claiming more than the file", Wave(silence, {}, ~0ULL, 36 + 400 + 1)},
        {"an empty data chunk", Wave("")},
        {"less than a frame", Wave(std::string(1, '\0'))},
        {"a sample rate of 0", Wave(silence, WaveShape{.rate = 0})},
    };
}

}  // namespace hostile
