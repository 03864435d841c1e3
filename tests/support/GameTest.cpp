/*
 * Resets the shared state before a test and turns the fake platform's records into values a test
 * can compare.
 */
#include "support/GameTest.h"

#include <algorithm>

#include "support/ScriptedRun.h"

namespace fake {

void GameTest::SetUp() { PrepareProgram(os); }

std::vector<std::string> GameTest::WaveNames() const {
    std::vector<std::string> names;
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so a bare name is kept whole.
    for (const WaveRecord& wave : os.waves) names.push_back(wave.path.substr(wave.path.rfind('/') + 1));
    return names;
}

std::ptrdiff_t GameTest::WavesPlayed(const std::string& name) const {
    const auto names = WaveNames();
    return std::count(names.begin(), names.end(), name);
}

void GameTest::ExpectRightMarkAt(int x, int y) const {
    const auto mark = os.Shown().TextAt(x, y);
    ASSERT_TRUE(mark) << "no mark at " << x << ", " << y;
    EXPECT_EQ(mark->text, U"○");
    EXPECT_EQ(mark->colour, 0x0000FFu);
    EXPECT_EQ(mark->font.pixelSize, 96);
    EXPECT_TRUE(mark->font.bold);
    // The whole list is compared, so a second sound fails too; stopping here also protects the
    // waves[0] below.
    ASSERT_EQ(WaveNames(), std::vector<std::string>{"wave01.wav"});
    EXPECT_LT(os.waves[0].order, mark->order);
}

std::vector<std::string> GameTest::SequencerTexts() const {
    std::vector<std::string> texts;
    for (const SequencerRecord& record : os.sequencer) texts.push_back(record.text);
    return texts;
}

}  // namespace fake
