/*
 * Reads a test table line by line, splits it at tabs and decodes each cell to UTF-32; the word
 * list is the first cell of every row. A file that cannot be opened throws, so a wrong path does
 * not pass for an empty table.
 */
#include "support/TestData.h"

#include <fstream>
#include <stdexcept>

namespace fake {

namespace {

// The test tables are UTF-8 of our own: well formed, so no byte is checked.
std::u32string Utf32(const std::string& utf8) {
    std::u32string text;
    for (std::size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask drops the length bits of the lead byte. For "○", E2 97 8B, the length is 3 and
        // E2 & 0F gives 2; adding 17 and 0B, six bits each, makes 25CB.
        char32_t point = length == 1 ? lead : lead & (0x7Fu >> length);
        for (std::size_t i = 1; i < length && at + i < utf8.size(); ++i) {
            point = point << 6 | (static_cast<unsigned char>(utf8[at + i]) & 0x3Fu);
        }
        text.push_back(point);
        at += length;
    }
    return text;
}

}  // namespace

std::vector<DataRow> ReadTestTable(const std::string& name) {
    std::ifstream in(std::string(ZENTROVA_TEST_DIR "/data/") + name);
    if (!in) throw std::runtime_error("cannot read test data " + name);
    std::vector<DataRow> rows;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        DataRow row;
        for (std::size_t start = 0;;) {
            const std::size_t tab = line.find('\t', start);
            // At the last cell tab is npos, and the oversized count makes substr take the rest. A
            // line ending in a tab gives an empty last cell.
            row.push_back(Utf32(line.substr(start, tab - start)));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        rows.push_back(row);
    }
    return rows;
}

const std::vector<std::u32string>& KeptWords() {
    // Built on the first call and kept, so the returned reference stays good and the file is not
    // read again.
    static const std::vector<std::u32string> words = [] {
        std::vector<std::u32string> list;
        for (const DataRow& row : ReadTestTable("words.txt")) list.push_back(row.at(0));
        return list;
    }();
    return words;
}

}  // namespace fake
