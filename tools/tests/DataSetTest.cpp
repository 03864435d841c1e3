// Making, writing and checking the whole data set.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

#include "DataSet.h"

namespace {

namespace fs = std::filesystem;
using datagen::DifferingFiles;

// Guards what --check depends on: if two runs could give different bytes, a fresh set would differ
// from the stored one with nothing changed.
TEST(DataSet, SameBytesOnEveryRun) {
    const auto first = datagen::MakeDataSet();
    const auto second = datagen::MakeDataSet();
    ASSERT_EQ(first.size(), 19u);  // 3 pictures at 1x and 2x, 6 icons and an SVG, 2 pieces, 4 sounds
    for (const auto& [name, bytes] : first) {
        // Stops here on a missing name, since at() below would throw.
        ASSERT_TRUE(second.count(name)) << name;
        EXPECT_TRUE(bytes == second.at(name)) << name;
        EXPECT_FALSE(bytes.empty()) << name;
    }
}

TEST(DataSet, WrittenFilesAreReadableByEveryone) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path root = dir.path().toStdString();
    datagen::WriteDataSet({{"pic/a.gif", {1, 2, 3}}, {"wav/b.wav", {4}}}, root);
    for (const char* name : {"pic/a.gif", "wav/b.wav"}) {
        const auto perms = fs::status(root / name).permissions();
        // The mask leaves only the nine read, write and execute bits to compare, and the expected
        // value is 0644. QTemporaryDir's own folder permissions play no part, as only the files
        // are looked at.
        EXPECT_EQ(perms & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                              fs::perms::others_read)
            << name;
    }
}

TEST(DataSet, CheckNamesChangedMissingAndStrayFiles) {
    QTemporaryDir made;
    QTemporaryDir data;
    ASSERT_TRUE(made.isValid() && data.isValid());
    const fs::path madeRoot = made.path().toStdString();
    const fs::path dataRoot = data.path().toStdString();
    const datagen::DataSet set = {{"pic/same.gif", {1, 2}}, {"pic/changed.gif", {3}}, {"bgm/missing.mid", {4}}};
    datagen::WriteDataSet(set, madeRoot);
    // A folder compared with itself gives an empty list, so the names found below come from real
    // differences.
    EXPECT_EQ(DifferingFiles(madeRoot, madeRoot), std::vector<std::string>{});

    // One file for each outcome: same.gif is equal, changed.gif has an extra zero byte, stray.png
    // exists only here, and missing.mid is left out.
    datagen::WriteDataSet({{"pic/same.gif", {1, 2}}, {"pic/changed.gif", {3, 0}}, {"icon/stray.png", {5}}}, dataRoot);
    // A file in src must not be reported, as the comparison keeps to the data folders.
    fs::create_directories(dataRoot / "src");
    std::ofstream(dataRoot / "src" / "notes.txt") << "outside the data folders";
    // The names come back in alphabetical order, not grouped by the kind of difference.
    EXPECT_EQ(DifferingFiles(madeRoot, dataRoot),
              (std::vector<std::string>{"bgm/missing.mid", "icon/stray.png", "pic/changed.gif"}));
}

}  // namespace
