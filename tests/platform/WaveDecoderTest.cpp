// Waves that lie about their size, or hold no sound at all, decode to nothing, so
// the game says its one line about them; sane waves still decode, frame for frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "HostileFileBytes.h"
#include "platform/audio/WaveDecoder.h"

namespace {

using hostile::Wave;
using hostile::WaveShape;

// The bytes are all zero. Eight-bit wave samples are unsigned, so there zero is not the quiet
// middle value, but these tests look only at how many frames come out.
std::string Silence(std::size_t bytes) { return std::string(bytes, '\0'); }

TEST(WaveDecoderTest, WavesWithoutASoundOrThatLieDecodeToNothing) {
    // A rate other than the device's sends the wave through rate conversion, so the cases below
    // ask for a conversion with no whole frame to feed it.
    const WaveShape at22k{.rate = 22050};
    const WaveShape stereo8bit{.channels = 2, .rate = 11025, .bits = 8};
    std::vector<hostile::NamedBytes> cases = hostile::WavesThatLieOrHoldNoFrame();
    cases.push_back({"an empty data chunk to convert", Wave("", at22k)});
    cases.push_back({"less than a frame to convert", Wave(Silence(1), at22k)});
    // A stereo 8-bit frame takes two bytes, one for each channel, so one byte is half a frame.
    cases.push_back({"less than a stereo frame to convert", Wave(Silence(1), stereo8bit)});
    for (const auto& c : cases) {
        EXPECT_FALSE(platform::audio::DecodeWave(c.bytes)) << c.name;
    }
}

TEST(WaveDecoderTest, HonestWavesDecodeToTheirFrames) {
    const struct {
        const char* name;
        std::string bytes;
        // Frames after conversion to the device rate: 400 bytes of 16-bit mono are 200 frames, and
        // at 22050 Hz those 200 become 400. A pad byte is not sound, so three 8-bit samples stay
        // 3.
        std::size_t frames;
    } cases[] = {
        {"at the device rate", Wave(Silence(400)), 200},
        {"a single frame", Wave(Silence(2)), 1},
        {"at half the rate", Wave(Silence(400), WaveShape{.rate = 22050}), 400},
        {"with an odd data chunk and its pad byte", Wave(Silence(3), WaveShape{.bits = 8}), 3},
        {"with the last pad byte missing", Wave(Silence(3), WaveShape{.bits = 8}, ~0ULL, 36 + 3).substr(0, 44 + 3), 3},
        {"with a chunk of its own after the data", Wave(Silence(400)) + std::string("LIST\x04\x00\x00\x00" "abcd", 12), 200},
        {"with a few stray bytes at the end", Wave(Silence(400)) + "xyz", 200},
        {"after an odd chunk and its pad byte", hostile::WaveAfterAnOddChunk(Silence(400)), 200},
        {"after an odd chunk, with an odd data chunk", hostile::WaveAfterAnOddChunk(Silence(3), WaveShape{.bits = 8}), 3},
    };
    for (const auto& c : cases) {
        const auto sound = platform::audio::DecodeWave(c.bytes);
        // An empty result ends the test here, before the next line reads through it.
        ASSERT_TRUE(sound) << c.name;
        EXPECT_EQ(sound->Frames(), c.frames) << c.name;
    }
}

}  // namespace
