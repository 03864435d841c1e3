// The committed sounds, and the WAVE reader the checks rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "WaveFile.h"

namespace {

using datagen::wave::Decode;
using datagen::wave::Pcm;

std::vector<std::uint8_t> ReadData(const std::string& path) {
    std::ifstream in(std::string(ZENTROVA_DATA_DIR) + "/" + path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

double Seconds(const Pcm& pcm) { return static_cast<double>(pcm.samples.size()) / pcm.sampleRate; }

int Peak(const Pcm& pcm) {
    int peak = 0;
    for (std::int16_t s : pcm.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

TEST(Sounds, FormatLengthAndPeak) {
    struct Case {
        const char* path;
        double longest;  // seconds
    };
    const int minus3dB = static_cast<int>(32768 * std::pow(10.0, -3.0 / 20));
    for (const Case& c : {Case{"wav/wave01.wav", 1.0}, Case{"wav/wave02.wav", 0.25}, Case{"wav/wave03.wav", 1.0},
                          Case{"wav/wave04.wav", 0.25}}) {
        SCOPED_TRACE(c.path);
        const Pcm pcm = Decode(ReadData(c.path));
        EXPECT_EQ(pcm.sampleRate, 44100);
        EXPECT_EQ(pcm.channels, 1);
        EXPECT_EQ(pcm.bitsPerSample, 16);
        EXPECT_GT(Seconds(pcm), 0.02);
        EXPECT_LT(Seconds(pcm), c.longest);
        EXPECT_LE(Peak(pcm), minus3dB);
        EXPECT_GT(Peak(pcm), minus3dB / 8);  // audible, not a silent file
    }
}

// Faded at both ends: silence at the first and last sample, a rise over the
// first samples rather than a jump, and a last millisecond far below the peak.
TEST(Sounds, StartAndEndWithoutAClick) {
    for (const char* path : {"wav/wave01.wav", "wav/wave02.wav", "wav/wave03.wav", "wav/wave04.wav"}) {
        SCOPED_TRACE(path);
        const Pcm pcm = Decode(ReadData(path));
        ASSERT_GT(pcm.samples.size(), 200u);
        const auto tailLength = static_cast<std::ptrdiff_t>(pcm.sampleRate / 1000);
        int head = 0;
        int tail = 0;
        for (auto it = pcm.samples.begin(); it != pcm.samples.begin() + 4; ++it) head = std::max(head, std::abs(int{*it}));
        for (auto it = pcm.samples.end() - tailLength; it != pcm.samples.end(); ++it)
            tail = std::max(tail, std::abs(int{*it}));
        EXPECT_EQ(pcm.samples.front(), 0);
        EXPECT_EQ(pcm.samples.back(), 0);
        EXPECT_LT(head, Peak(pcm) / 4);
        EXPECT_LT(tail, Peak(pcm) / 20);
    }
}

// The start sound is the longest and the tick and click the shortest, so the
// count-down's 開始 stands out from its figures.
TEST(Sounds, StartOutlastsTheChimeAndTheTicks) {
    const double chime = Seconds(Decode(ReadData("wav/wave01.wav")));
    const double tick = Seconds(Decode(ReadData("wav/wave02.wav")));
    const double start = Seconds(Decode(ReadData("wav/wave03.wav")));
    const double click = Seconds(Decode(ReadData("wav/wave04.wav")));
    EXPECT_GT(start, chime);
    EXPECT_GT(chime, 2 * tick);
    EXPECT_GT(tick, click);
}

TEST(WaveFile, EncodeDecodeRoundTripsAndSkipsOtherChunks) {
    Pcm pcm;
    pcm.samples = {0, 1, -1, 32767, -32768, 1234};
    auto file = datagen::wave::Encode(pcm);
    ASSERT_EQ(file.size(), 44u + 12u);
    EXPECT_EQ(Decode(file).samples, pcm.samples);

    // An odd-sized LIST chunk (padded to even) before the data.
    const std::vector<std::uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    file.insert(file.begin() + 36, list.begin(), list.end());
    const Pcm decoded = Decode(file);
    EXPECT_EQ(decoded.samples, pcm.samples);
    EXPECT_EQ(decoded.sampleRate, 44100);
}

TEST(WaveFile, RejectsWhatIsNot16BitPcm) {
    Pcm pcm;
    pcm.samples = {1, 2};
    const auto good = datagen::wave::Encode(pcm);
    auto floatFormat = good;
    floatFormat[20] = 3;
    auto eightBit = good;
    eightBit[34] = 8;
    auto noData = good;
    noData.resize(36);
    auto notRiff = good;
    notRiff[0] = 'X';
    for (const auto& bad : {floatFormat, eightBit, noData, notRiff}) EXPECT_THROW(Decode(bad), std::runtime_error);
}

}  // namespace
