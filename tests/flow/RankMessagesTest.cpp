// The closing message of the scanning result, for a total at each end of every rank.
#include <gtest/gtest.h>

#include <string>

#include "app/Program.h"
#include "flow/ProgScan.h"
#include "support/GameTest.h"
#include "support/ScreenPlayer.h"
#include "support/TestData.h"
#include "tables/Tables.h"

namespace {

using fake::FakePlatform;

class RankMessagesTest : public fake::GameTest {};

// Copies each character into a narrow string for stoi, which works for ASCII digits and a minus
// sign. A cell without a number makes stoi throw, which fails the test.
int Number(const std::u32string& cell) { return std::stoi(std::string(cell.begin(), cell.end())); }

TEST_F(RankMessagesTest, EveryRankEndsWithTheMessageOfItsBand) {
    const std::vector<fake::DataRow> bands = fake::ReadTestTable("rank-messages.tsv");
    const std::vector<fake::DataRow> ranks = fake::ReadTestTable("ranks.tsv");
    std::size_t ranksSeen = 0;
    for (const fake::DataRow& band : bands) {
        // Columns 0 and 1 of a band are its first and last rank, both included, and columns 2 to 4
        // are the message lines. A rank's number is its row in ranks.tsv, which holds the name,
        // the lowest total and the highest.
        for (int rank = Number(band.at(0)); rank <= Number(band.at(1)); ++rank, ++ranksSeen) {
            const fake::DataRow& bounds = ranks.at(static_cast<std::size_t>(rank));
            // The lowest total of rank 0 is below what four games can score.
            for (const int total : {std::max(0, Number(bounds.at(1))), std::min(400, Number(bounds.at(2)))}) {
                SCOPED_TRACE("total " + std::to_string(total));
                FakePlatform platform;
                ProgMain::AttachPlatform(platform);
                // The total is spread over the scores without changing their sum, which is what
                // picks the rank.
                const auto first = static_cast<std::int16_t>(std::min(total, 100));
                ProgScan::scanScores = {first, static_cast<std::int16_t>(total - first), 0, 0};
                while (ProgScan::scanScores[1] > 100) {
                    ProgScan::scanScores[2] = static_cast<std::int16_t>(ProgScan::scanScores[1] - 100);
                    ProgScan::scanScores[1] = 100;
                    std::swap(ProgScan::scanScores[2], ProgScan::scanScores[3]);
                }
                platform.onIdle = [](FakePlatform& p) {
                    if (const auto next = fake::EnabledButtonCaptioned(p, U"次へ")) p.ClickAfter(100, *next);
                };
                ProgScan::ScanResult();
                const auto shown = platform.Shown();
                const auto name = bounds.at(0) + U"級";
                // The place depends on the name without 級: three characters give 200 - 60 = 140.
                EXPECT_EQ(shown.TextOn(200 - 20 * static_cast<int>(bounds.at(0).size()), 70), name);
                for (std::size_t line = 0; line < 3; ++line) {
                    // The message lines stand at y 160, 180 and 200.
                    EXPECT_EQ(shown.TextOn(10, static_cast<int>(160 + 20 * line)), band.at(2 + line)) << line;
                }
            }
        }
    }
    // A rank that the bands leave out would go untested in silence; here it makes the count fall
    // short.
    EXPECT_EQ(ranksSeen, ranks.size());
    // The last platform attached was local to the loop, so later calls must not reach it.
    ProgMain::AttachPlatform(os);
}

}  // namespace
