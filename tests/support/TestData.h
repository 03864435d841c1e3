// The game's tables as the tests keep them, apart from the code: tab-separated UTF-8
// files under tests/data, one entry a line, "#" lines being comments.
#pragma once

#include <string>
#include <vector>

namespace fake {

using DataRow = std::vector<std::u32string>;

std::vector<DataRow> ReadTestTable(const std::string& name);
// The 160 words of game 3 in their fixed order.
const std::vector<std::u32string>& KeptWords();

}  // namespace fake
