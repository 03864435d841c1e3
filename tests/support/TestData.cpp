/*
 * Loads tab-separated test tables as UTF-32 cells and keeps the word list in memory after its
 * first use.
 */
#include "support/TestData.h"

#include <QString>
#include <QStringList>

#include <fstream>
#include <stdexcept>

namespace fake {

std::vector<DataRow> ReadTestTable(const std::string& name) {
    std::ifstream in(std::string(ZENTROVA_TEST_DIR "/data/") + name);
    if (!in) throw std::runtime_error("cannot read test data " + name);
    std::vector<DataRow> rows;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        DataRow row;
        // Empty cells between tabs are kept, so column numbers stay fixed.
        for (const QString& cell : QString::fromStdString(line).split(QLatin1Char('\t'))) {
            row.push_back(cell.toStdU32String());
        }
        rows.push_back(row);
    }
    return rows;
}

const std::vector<std::u32string>& KeptWords() {
    // The file is read at the first call; if reading throws, the next call tries again.
    static const std::vector<std::u32string> words = [] {
        std::vector<std::u32string> list;
        for (const DataRow& row : ReadTestTable("words.txt")) list.push_back(row.at(0));
        return list;
    }();
    return words;
}

}  // namespace fake
