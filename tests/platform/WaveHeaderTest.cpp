// The wave header check that comes before any player sees the bytes: lying sizes,
// formats no player here takes and sounds with no frame or too many are refused;
// honest waves give their shape and length.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "HostileFileBytes.h"
#include "platform/WaveHeader.h"

namespace {

using hostile::Wave;
using hostile::WaveShape;

// Zero bytes of the given length. The header check is asked only for shape and length, so the
// sample values play no part.
std::string Silence(std::size_t bytes) { return std::string(bytes, '\0'); }

TEST(WaveHeaderTest, WavesThatLieOrHoldNoPlainSoundAreRefused) {
    const std::string good = Wave(Silence(400));
    // Swaps the two chunks and leaves each whole: 12 bytes of RIFF header, then the data chunk
    // from byte 36 on, then the 24 bytes of the fmt chunk. Only the order is wrong.
    const std::string dataFirst = good.substr(0, 12) + good.substr(36) + good.substr(12, 24);
    std::vector<hostile::NamedBytes> cases = hostile::WavesThatLieOrHoldNoFrame();
    // Each case spoils one thing. The 600-byte waves hold whole frames (200 of three bytes at 24
    // bits, 100 of six bytes with three channels), so a broken frame can't be the reason for
    // refusal. Three bytes of 16-bit stereo fall short of the four in one frame.
    cases.insert(cases.end(), {
        {"not RIFF", "RIFX" + good.substr(4)},
        {"not WAVE", good.substr(0, 8) + "AVI " + good.substr(12)},
        {"less than a stereo frame", Wave(Silence(3), WaveShape{.channels = 2})},
        {"a sample rate over 192 kHz", Wave(Silence(400), WaveShape{.rate = 192001})},
        {"compressed (ADPCM)", Wave(Silence(400), WaveShape{.format = 2})},
        {"24-bit samples", Wave(Silence(600), WaveShape{.bits = 24})},
        {"three channels", Wave(Silence(600), WaveShape{.channels = 3})},
        {"no fmt chunk before the data", dataFirst},
        {"no data chunk", good.substr(0, 36)},
        {"31 s at 1 kHz", Wave(Silence(31 * 1000), WaveShape{.rate = 1000, .bits = 8})},
    });
    for (const auto& c : cases) {
        // The name goes with the failure because every case shares this line; EXPECT lets the
        // remaining cases run.
        EXPECT_FALSE(platform::InspectPcmWave(c.bytes)) << c.name;
    }
}

TEST(WaveHeaderTest, HonestWavesGiveTheirShapeAndFrames) {
    const struct {
        const char* name;
        std::string bytes;
        std::uint16_t channels;
        // The wave's own rate: 11025 stays 11025, as nothing is converted here.
        std::uint32_t rate;
        std::uint16_t bits;
        // Data bytes divided by the bytes in a frame: 400 bytes are 200 frames both in 16-bit mono
        // and in 8-bit stereo. The longest case, 30000 frames at 1000 Hz, lasts exactly 30 s and
        // is still taken, while the 31 s wave in the test above is refused.
        std::uint64_t frames;
    } cases[] = {
        {"the game's kind", Wave(Silence(400)), 1, 44100, 16, 200},
        {"a single frame", Wave(Silence(2)), 1, 44100, 16, 1},
        {"stereo 8-bit at 11 kHz", Wave(Silence(400), WaveShape{.channels = 2, .rate = 11025, .bits = 8}), 2, 11025, 8, 200},
        {"with an odd data chunk and its pad byte", Wave(Silence(3), WaveShape{.bits = 8}), 1, 44100, 8, 3},
        {"with the last pad byte missing", Wave(Silence(3), WaveShape{.bits = 8}, ~0ULL, 36 + 3).substr(0, 44 + 3), 1, 44100, 8, 3},
        {"with a chunk of its own after the data", Wave(Silence(400)) + std::string("LIST\x04\x00\x00\x00" "abcd", 12), 1, 44100, 16, 200},
        {"after an odd chunk and its pad byte", hostile::WaveAfterAnOddChunk(Silence(400)), 1, 44100, 16, 200},
        {"exactly 30 s at 1 kHz", Wave(Silence(30 * 1000), WaveShape{.rate = 1000, .bits = 8}), 1, 1000, 8, 30000},
    };
    for (const auto& c : cases) {
        const auto wave = platform::InspectPcmWave(c.bytes);
        ASSERT_TRUE(wave) << c.name;
        EXPECT_EQ(wave->channels, c.channels) << c.name;
        EXPECT_EQ(wave->rate, c.rate) << c.name;
        EXPECT_EQ(wave->bits, c.bits) << c.name;
        EXPECT_EQ(wave->frames, c.frames) << c.name;
    }
}

}  // namespace
