/*
 * Fills the shared comment and rank tables and finds a rank by its bounds. InitTables has to run
 * first: until then the bounds are all zero and FindRank returns 0 for any total.
 */
#include "tables/Tables.h"

namespace ProgMain {

void InitTables() {
    gradeComments = {{
        {U"素晴らしい成績です。", U"この調子を持続してください。", U""},
        {U"見事な成績です。", U"これからもその調子で！", U""},
        {U"なかなかの成績です。", U"頑張ればもっと伸びると思います。", U""},
        {U"調子が悪かったのでしょうね。", U"気を取り直して次に臨みましょう。", U""},
    }};
    rankNames = {U"個人", U"茶の間", U"近所",  U"町内",  U"学園",   U"地方都市", U"都道府県",
                 U"島国", U"大陸",   U"世界",  U"太陽系", U"銀河", U"宇宙",     U"並行世界"};
    // Both arrays pair up by index without gaps: 199 is rank 1, 200 rank 2.
    rankLow = {-10, 180, 200, 220, 240, 260, 280, 300, 320, 340, 360, 370, 380, 390};
    rankHigh = {179, 199, 219, 239, 259, 279, 299, 319, 339, 359, 369, 379, 389, 999};
}

std::int16_t FindRank(std::int16_t total) {
    for (std::int16_t i = 0; i <= kHighestRank; ++i) {
        if (rankLow[static_cast<std::size_t>(i)] <= total && rankHigh[static_cast<std::size_t>(i)] >= total) return i;
    }
    return 0;
}

}  // namespace ProgMain
