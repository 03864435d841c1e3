// The game's fixed tables, every entry, against the copies kept in tests/data.
#include <gtest/gtest.h>

#include <string>

#include "games/Game3Words.h"
#include "tables/Tables.h"
#include "support/TestData.h"

namespace {

using fake::DataRow;
using fake::ReadTestTable;

// Copies each character into a char, which keeps its value only for ASCII, so a cell must hold a
// plain decimal number such as -10. std::stoi throws if the cell does not begin with one.
int Number(const std::u32string& cell) { return std::stoi(std::string(cell.begin(), cell.end())); }

TEST(KeptTables, CommentsOfEveryLevel) {
    ProgMain::InitTables();
    const std::vector<DataRow> kept = ReadTestTable("comments.tsv");
    // Stops here when the sizes differ, because the loop uses the kept file's row numbers to index
    // the game's table.
    ASSERT_EQ(kept.size(), ProgMain::gradeComments.size());
    for (std::size_t level = 0; level < kept.size(); ++level) {
        ASSERT_EQ(kept[level].size(), 3u) << level;
        for (std::size_t line = 0; line < 3; ++line) {
            EXPECT_EQ(ProgMain::gradeComments[level][line], kept[level][line]) << level << "/" << line;
        }
    }
}

TEST(KeptTables, RankNamesAndBounds) {
    ProgMain::InitTables();
    const std::vector<DataRow> kept = ReadTestTable("ranks.tsv");
    ASSERT_EQ(kept.size(), ProgMain::rankNames.size());
    for (std::size_t rank = 0; rank < kept.size(); ++rank) {
        // A row holds name, low bound and high bound; at() throws on a shorter row instead of
        // reading past it.
        EXPECT_EQ(ProgMain::rankNames[rank], kept[rank].at(0)) << rank;
        EXPECT_EQ(ProgMain::rankLow[rank], Number(kept[rank].at(1))) << rank;
        EXPECT_EQ(ProgMain::rankHigh[rank], Number(kept[rank].at(2))) << rank;
    }
}

TEST(KeptTables, TheWordsOfGameThreeInTheirOrder) {
    const auto& kept = fake::KeptWords();
    ASSERT_EQ(kept.size(), ProgGame3::kIdiomList.size());
    // Compares place by place, so two swapped words fail.
    for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(std::u32string(ProgGame3::kIdiomList[i]), kept[i]) << i;
}

}  // namespace
